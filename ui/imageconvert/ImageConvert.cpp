#include "ui/imageconvert/ImageConvert.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPixmap>

#include "core/AtomicFile.h"
#include "imaging/PictureBytes.h"
#include "imaging/PictureDecode.h"
#include "ui/imageconvert/FrameParts.h"
#include "ui_TfrmImageConvert.h"

namespace zoptra {
namespace {

QString Text(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

std::string BmpBytes(const QImage& bitmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    return bytes.toStdString();
}

// Where the form puts the button panel in the dialog's first size.
constexpr QPoint kButtonPanelAt(616, 600);

// The form is drawn for the largest picture, the whole screen of an 800 x 480 display: the
// room it leaves around that frame keeps the size label above the frame and the buttons below.
constexpr QSize kLargestPicture(800, 480);
// Between the size label and the button panel when the dialog is as narrow as it gets.
constexpr int kPanelGap = 16;

// The smallest dialog that shows a frame of target's size, centred, with the same room around
// it as the form's first size leaves around its largest picture, and both panels beside each
// other: a 480 x 272 display's pictures need less than an 800 x 480 display's.
QSize MinimumDialogSize(QSize target, QRect sizeLabel, QSize buttonPanel) {
    const QSize room = ToQSize(kImageDialogArea) - kLargestPicture;
    const int buttonsRightMargin =
        kImageDialogArea.width() - kButtonPanelAt.x() - buttonPanel.width();
    const int panelsWidth =
        sizeLabel.right() + 1 + kPanelGap + buttonPanel.width() + buttonsRightMargin;
    return (target + room).expandedTo(QSize(panelsWidth, 0));
}

}  // namespace

// The file dialogs show the descriptions in the window's language (ui/main/FileDialog.h).
const QString TfrmImageConvert::kOpenFilter = QStringLiteral(QT_TRANSLATE_NOOP(
    "FileDialog",
    "All (*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp|Portable Network Graphics (*.png)|*.png|JPEG Image "
    "File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp"));
const QString TfrmImageConvert::kSaveFilter =
    QStringLiteral(QT_TRANSLATE_NOOP("FileDialog", "JPEG Image File (*.jpg)|*.jpg"));

TfrmImageConvert::TfrmImageConvert(ImageConvertHost& host, int pictureNo, QSize target,
                                   QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TfrmImageConvert>()),
      host_(host),
      fPictureNo(pictureNo),
      fBitmap(target, QImage::Format_RGB888),
      layout_(kImageDialogArea, ToPixelSize(target)) {
    ui_->setupUi(this);
    // A large picture is easier to frame on a larger preview area: the dialog can be
    // maximised and resized, never below what its frame and panels need.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(MinimumDialogSize(target, ui_->Panel4->geometry(), ui_->Panel3->size()));
    resize(ToQSize(kImageDialogArea));
    fBitmap.fill(Qt::white);
    ui_->Panel4->setText(QStringLiteral("%1*%2").arg(target.width()).arg(target.height()));

    connect(ui_->actOpen, &QAction::triggered, this, &TfrmImageConvert::actOpenExecute);
    connect(ui_->actEnter, &QAction::triggered, this, &TfrmImageConvert::actEnterExecute);
    connect(ui_->actSave, &QAction::triggered, this, &TfrmImageConvert::actSaveExecute);
    connect(ui_->actEsc, &QAction::triggered, this, &TfrmImageConvert::actEscExecute);
    connect(ui_->btnOpen, &QPushButton::clicked, ui_->actOpen, &QAction::trigger);
    connect(ui_->btnEnter, &QPushButton::clicked, ui_->actEnter, &QAction::trigger);
    connect(ui_->btnSave, &QPushButton::clicked, ui_->actSave, &QAction::trigger);
    addActions({ui_->actOpen, ui_->actEnter, ui_->actSave, ui_->actEsc});

    ui_->panSelect->installEventFilter(this);
    ui_->Image2->installEventFilter(this);
    ui_->panSelect->setMouseTracking(true);
    ui_->Image2->setMouseTracking(true);
    ApplyLayout();
}

TfrmImageConvert::~TfrmImageConvert() = default;

QAction* TfrmImageConvert::actOpen() const {
    return ui_->actOpen;
}
QAction* TfrmImageConvert::actEnter() const {
    return ui_->actEnter;
}
QAction* TfrmImageConvert::actSave() const {
    return ui_->actSave;
}
QAction* TfrmImageConvert::actEsc() const {
    return ui_->actEsc;
}

void TfrmImageConvert::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmImageConvert::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The preview area fills the dialog; the buttons keep their place at the bottom right.
    const QSize area = size().expandedTo(minimumSize());
    ui_->scrlbx1->setGeometry(QRect(QPoint(0, 0), area));
    ui_->Panel1->resize(area);
    ui_->Panel3->move(area.width() - (kImageDialogArea.width() - kButtonPanelAt.x()),
                      area.height() - (kImageDialogArea.height() - kButtonPanelAt.y()));
    layout_.Resize(ToPixelSize(area));
    ApplyLayout();
}

void TfrmImageConvert::FormShow() {
    layout_.Show();
    ApplyLayout();
}

// The widgets follow the layout; moving the frame repaints it, which takes its marks away.
void TfrmImageConvert::ApplyLayout() {
    const QRect image = ToQRect(layout_.Image());
    const QRect select = ToQRect(layout_.Select());
    ui_->Image1->setGeometry(image);
    if (ui_->panSelect->geometry() != select) {
        ui_->panSelect->setGeometry(select);
        ui_->PaintBox1->SetMarksVisible(false);
    }
    const QRect inside(QPoint(0, 0), select.size());
    ui_->PaintBox1->setGeometry(inside);
    ui_->Shape1->setGeometry(inside);
    ui_->Image2->setGeometry(inside);
    ui_->panSelect->raise();
}

void TfrmImageConvert::KeepSelectInImage() {
    layout_.KeepSelectInImage();
    ApplyLayout();
    ui_->PaintBox1->SetMarksVisible(false);
    ui_->panSelect->update();
    ui_->Panel3->update();
    ui_->Panel4->update();
}

void TfrmImageConvert::DrawSelectMarks() {
    ui_->PaintBox1->SetMarksVisible(true);
}

void TfrmImageConvert::SetSelectCursor() {
    ui_->panSelect->setCursor(Qt::SizeAllCursor);
}

void TfrmImageConvert::actOpenExecute() {
    const QString fileName = host_.ChooseOpenPicture(kOpenFilter);
    if (!fileName.isEmpty()) {
        OpenPictureFile(fileName);
    }
}

bool TfrmImageConvert::OpenPictureFile(const QString& fileName) {
    const std::u16string name = fileName.toStdU16String();
    if (PictureFormatOf(name, ExtensionMatch::Exact) == PictureFormat::None) {
        host_.ShowError(QStringLiteral("Unsupported picture type (use .png, .jpg or .bmp): ") +
                        fileName);
        return false;
    }
    Result<Pixels> decoded = DecodePictureFile(name, ExtensionMatch::Exact);
    if (!decoded) {
        host_.ShowError(Text(decoded.error()));
        return false;
    }
    picture_ = std::move(decoded).value();
    layout_.OpenPicture(PixelSize(picture_.width, picture_.height));
    // The preview is the picture stretched by whole pixels, as the result will be.
    const PixelSize previewSize = layout_.Image().size();
    Pixels preview(previewSize.width(), previewSize.height(), kOpaqueWhite);
    DrawStretched(preview, PixelRect(PixelPoint(0, 0), previewSize), picture_);
    ui_->Image1->setPixmap(QPixmap::fromImage(ToImage(preview)));
    ApplyLayout();
    return true;
}

void TfrmImageConvert::actEnterExecute() {
    if (!picture_.IsNull()) {
        fBitmap = ToImage(RenderSelection(picture_, layout_));
        FbOK = true;
    }
    actEscExecute();
}

void TfrmImageConvert::actEscExecute() {
    if (FbOK) {
        accept();
    } else {
        reject();
    }
}

void TfrmImageConvert::actSaveExecute() {
    if (picture_.IsNull()) {
        return;
    }
    const Pixels rendered = RenderSelection(picture_, layout_);
    const QString fileName = host_.ChooseSavePicture(QStringLiteral("Unnamed"), kSaveFilter);
    if (fileName.isEmpty()) {
        return;
    }
    const PixelSize size = layout_.Target();
    const std::u16string name = fileName.toStdU16String();
    Status saved = Status::Ok();
    if (fileName.endsWith(QLatin1String(".bin")) || fileName.endsWith(QLatin1String(".BIN"))) {
        saved = SaveBitmapAsRgb565File(rendered, size.width(), size.height(), name);
    } else if (fileName.endsWith(QLatin1String(".bmp")) ||
               fileName.endsWith(QLatin1String(".BMP"))) {
        saved = WriteFileAtomically(std::filesystem::path(name), BmpBytes(ToImage(rendered)));
    } else if (fileName.endsWith(QLatin1String(".jpg")) ||
               fileName.endsWith(QLatin1String(".JPG"))) {
        const std::string jpeg = BitmapToJpeg(rendered, size.width(), size.height(), false);
        saved = jpeg.empty() ? Status::Fail(u"JPEG encoding failed")
                             : WriteFileAtomically(std::filesystem::path(name), jpeg);
    }
    if (!saved) {
        host_.ShowError(Text(saved.error()));
    }
}

bool TfrmImageConvert::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui_->panSelect && watched != ui_->Image2) {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            panSelectMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseMove:
            panSelectMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            panSelectMouseUp();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

// A press of any button starts dragging the frame; it follows the mouse freely until the
// button is released, and is then kept on the preview.
void TfrmImageConvert::panSelectMouseDown(QPoint globalPos) {
    dragging_ = true;
    dragStartMouse_ = globalPos;
    dragStartFrame_ = ToQPoint(layout_.Select().topLeft());
}

void TfrmImageConvert::panSelectMouseMove(QPoint globalPos) {
    SetSelectCursor();
    if (dragging_) {
        layout_.MoveSelect(ToPixelPoint(dragStartFrame_ + (globalPos - dragStartMouse_)));
        ApplyLayout();
        return;
    }
    DrawSelectMarks();
}

void TfrmImageConvert::panSelectMouseUp() {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    KeepSelectInImage();
    DrawSelectMarks();
}

bool ShowImageConvert(QWidget* owner, int pictureNo, QImage& bitmap, ImageConvertHost& host) {
    TfrmImageConvert dialog(host, pictureNo, bitmap.size(), owner);
    dialog.exec();
    if (!dialog.bOK()) {
        return false;
    }
    bitmap = dialog.Bitmap();
    return true;
}

}  // namespace zoptra
