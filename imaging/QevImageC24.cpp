#include "imaging/QevImageC24.h"

QevImageC24::QevImageC24()
{
    // The empty buffer: one zero byte, nothing to address yet.
    Memory.assign(1, 0);
}

void QevImageC24::SetWidth(int width) { SetImageWidth(width); }
void QevImageC24::SetHeight(int height) { SetImageHeight(height); }
void QevImageC24::Resize(int width, int height) { ResizeImage(width, height); }
bool QevImageC24::LoadBitmap(const AnsiString& fileName) { return ReadBitmapFile(fileName.str()); }
bool QevImageC24::SaveBitmap(const AnsiString& fileName) { return WriteBitmapFile(fileName.str()); }
