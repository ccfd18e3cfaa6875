#include "imaging/QevImageBW8.h"

QevImageBW8::QevImageBW8()
{
    // The empty buffer: one zero byte, nothing to address yet.
    Memory.assign(1, 0);
    // The grey logical palette: entry i is (i, i, i).
    LOGPALETTE grey{};
    grey.palVersion = 0x300;
    grey.palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        grey.palPalEntry[i] = {v, v, v, 0};
    }
    Palette = CreatePalette(&grey);
}

QevImageBW8::~QevImageBW8() { DeleteObject(Palette); }

void QevImageBW8::SetWidth(int width) { SetImageWidth(width); }
void QevImageBW8::SetHeight(int height) { SetImageHeight(height); }
void QevImageBW8::Resize(int width, int height) { ResizeImage(width, height); }
bool QevImageBW8::LoadBitmap(const AnsiString& fileName) { return ReadBitmapFile(fileName.str()); }
bool QevImageBW8::SaveBitmap(const AnsiString& fileName) { return WriteBitmapFile(fileName.str()); }
