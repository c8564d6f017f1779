#pragma once
// What the image conversion dialog needs of the window that opens it: the tool's message box
// and its two file dialogs. The main window passes its own seams; tests answer them.

#include <QString>

namespace zoptra {

class ImageConvertHost {
  public:
    virtual ~ImageConvertHost() = default;

    // The tool's message box with the error icon.
    virtual void ShowError(const QString& text) = 0;

    // A picture open dialog with the given filter ("Description|patterns|...", converted by the
    // window's file dialogs); an empty result means cancelled.
    virtual QString ChooseOpenPicture(const QString& filter) = 0;

    // A picture save dialog starting at fileName with the given filter; no extension is added.
    // An empty result means cancelled, also when the operator would not replace the file.
    virtual QString ChooseSavePicture(const QString& fileName, const QString& filter) = 0;
};

}  // namespace zoptra
