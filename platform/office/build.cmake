# The office documents: .xlsx through libxlsxwriter, .docx through libzip.
# libzip is public because the tests' package reader uses it as well.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(${target} PRIVATE PkgConfig::XLSXWRITER PUBLIC PkgConfig::LIBZIP)
