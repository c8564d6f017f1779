#include "ui/imageconvert/ImageConvertHost.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zoptra {

void WidgetImageConvertHost::ShowError(const QString& text) {
    QMessageBox::critical(parent_, QStringLiteral("Zoptra"), text);
}

QString WidgetImageConvertHost::ChooseOpenPicture(const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), filter);
}

QString WidgetImageConvertHost::ChooseSavePicture(const QString& fileName, const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, QString(), fileName, filter);
}

}  // namespace zoptra
