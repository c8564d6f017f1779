#pragma once
// The modal dialog "Image Convert": open a PNG, JPEG or BMP picture, move a frame of exactly a
// picture slot's size over the wanted part of the preview, and take it (OK) or save it (.bin
// raw RGB565, .bmp, .jpg).

#include <memory>

#include <QDialog>
#include <QImage>

#include "imaging/CropLayout.h"
#include "ui/imageconvert/ImageConvertHost.h"
#include "ui/pixels/QtPixels.h"

class QAction;

namespace zoptra {

namespace Ui {
class TfrmImageConvert;
}

class TfrmImageConvert : public QDialog {
    Q_OBJECT
  public:
    // target: the slot size; pictureNo: the slot's tag (73 to 86), kept for the caller.
    TfrmImageConvert(ImageConvertHost& host, int pictureNo, QSize target,
                     QWidget* parent = nullptr);
    ~TfrmImageConvert() override;

    bool bOK() const { return FbOK; }
    void setBOK(bool ok) { FbOK = ok; }
    int PictureNo() const { return fPictureNo; }
    // The result: the target size, 24 bits per pixel; white until OK rendered a picture.
    const QImage& Bitmap() const { return fBitmap; }
    // The opened picture at full size; null before any Open.
    QImage Picture() const { return ToImage(picture_); }
    const CropLayout& Layout() const { return layout_; }

    QAction* actOpen() const;
    QAction* actEnter() const;
    QAction* actSave() const;
    QAction* actEsc() const;

    static const QString kOpenFilter;
    static const QString kSaveFilter;

  public slots:
    void actOpenExecute();
    void actEnterExecute();
    void actSaveExecute();
    void actEscExecute();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    void panSelectMouseDown(QPoint globalPos);
    void panSelectMouseMove(QPoint globalPos);
    void panSelectMouseUp();
    void SetSelectCursor();
    void DrawSelectMarks();
    void KeepSelectInImage();
    void ApplyLayout();
    bool OpenPictureFile(const QString& fileName);

    std::unique_ptr<Ui::TfrmImageConvert> ui_;
    ImageConvertHost& host_;
    int fPictureNo;
    bool FbOK = false;
    QImage fBitmap;
    Pixels picture_;
    CropLayout layout_;
    bool shown_ = false;
    bool dragging_ = false;
    QPoint dragStartMouse_;
    QPoint dragStartFrame_;
};

// Shows the dialog modally for slot pictureNo with bitmap's size as the target. True when the
// operator confirmed a picture: bitmap then holds it (24 bits per pixel). False: bitmap is
// left as it was.
bool ShowImageConvert(QWidget* owner, int pictureNo, QImage& bitmap, ImageConvertHost& host);

}  // namespace zoptra
