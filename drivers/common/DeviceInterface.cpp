/*
 * Finds a present device of an interface class by its index through SetupAPI and opens it as a
 * file. OpenDeviceInterface builds the device information set, then the member with its path, and
 * passes that path to CreateFileA. The constructors report through *error, where 0 means success,
 * so it has to be looked at after each one before the object is used. The member keeps a pointer
 * to its class object, which must outlive it.
 */
#include "drivers/common/DeviceInterface.h"

#include <cstring>
#include <new>

#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"

namespace {

// Sizes of the records as on 32-bit Windows.
constexpr DWORD InterfaceDataSize = 28;
// 4 bytes of cbSize and 1 for the first character of the path.
constexpr DWORD DetailFixedSize = 5;

}  // namespace

CDeviceInterfaceClass::CDeviceInterfaceClass(const GUID* classGuid, DWORD* error)
    : m_hInfo(INVALID_HANDLE_VALUE)
{
    std::memset(&m_guid, 0, sizeof m_guid);
    *error = ERROR_INVALID_PARAMETER;
    m_guid = *classGuid;
    try {
        const HDEVINFO info = SetupDiGetClassDevsA(&m_guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (info != INVALID_HANDLE_VALUE) {
            m_hInfo = info;
            *error = 0;
        } else {
            *error = GetLastError();
        }
    } catch (...) {
        m_hInfo = INVALID_HANDLE_VALUE;
    }
}

CDeviceInterfaceClass::~CDeviceInterfaceClass()
{
    if (m_hInfo != INVALID_HANDLE_VALUE)
        SetupDiDestroyDeviceInfoList(m_hInfo);
}

CDeviceInterface::CDeviceInterface(CDeviceInterfaceClass* owner, DWORD index, DWORD* error)
    : m_pClass(owner), m_Data{}, m_pDetail(nullptr)
{
    m_Data.cbSize = InterfaceDataSize;
    *error = ERROR_INVALID_PARAMETER;

    if (!SetupDiEnumDeviceInterfaces(m_pClass->DeviceInfoSet(), nullptr, m_pClass->Guid(), index, &m_Data)) {
        *error = GetLastError();
        return;
    }

    // The first call only asks for the size of the detail record.
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailA(m_pClass->DeviceInfoSet(), &m_Data, nullptr, 0, &required, nullptr);
    *error = GetLastError();
    // The size query is expected to fail in just this way; after any other code the object stays
    // without a path.
    if (*error != ERROR_INSUFFICIENT_BUFFER)
        return;

    m_Buffer.reset(new (std::nothrow) char[required < DetailFixedSize ? DetailFixedSize : required]);
    if (!m_Buffer) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return;
    }
    m_pDetail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(m_Buffer.get());
    // The size of the fixed part, not of the buffer; SetupAPI checks it.
    m_pDetail->cbSize = DetailFixedSize;
    if (SetupDiGetDeviceInterfaceDetailA(m_pClass->DeviceInfoSet(), &m_Data, m_pDetail, required, nullptr, nullptr)) {
        *error = 0;
    } else {
        *error = GetLastError();
        m_pDetail = nullptr;
        m_Buffer.reset();
    }
}

CDeviceInterface::~CDeviceInterface() = default;

const char* CDeviceInterface::DevicePath() const
{
    return m_pDetail ? m_pDetail->DevicePath : nullptr;
}

HANDLE OpenDeviceInterface(const GUID* classGuid, DWORD index, DWORD* error)
{
    CDeviceInterfaceClass interfaceClass(classGuid, error);
    if (*error != 0)
        return INVALID_HANDLE_VALUE;

    CDeviceInterface member(&interfaceClass, index, error);
    if (*error != 0)
        return INVALID_HANDLE_VALUE;

    // The path lies in the member's buffer, so the open comes before the return destroys it; the
    // handle outlives both objects, and the caller has to close it.
    const HANDLE file = CreateFileA(member.DevicePath(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        *error = GetLastError();
    return file;
}
