// Every file dialog of the window offers a file of each type that its filter lists, and lists
// its filter in the window's language: the test builds the dialog the operator would see (the
// window's own conversion of the filter) over a folder holding one file of every type, and
// reads which files it lets the operator pick and the filter entries it shows.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "tests/ui/main/WindowFixture.h"
#include "ui/main/FileDialog.h"

namespace zoptra::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

const QStringList kTypes = {"png", "jpg", "jpeg", "bmp", "bin", "ini", "txt"};

// For each dialog the window opened: the types offered under each of its entries.
using Offer = std::vector<std::set<std::string>>;

class OfferingDialogs : public ScriptedDialogs {
  public:
    explicit OfferingDialogs(QString folder) : folder_(std::move(folder)) {}

    QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override {
        offers.push_back(Read(filter, QFileDialog::AcceptOpen));
        return ScriptedDialogs::OpenFileName(parent, folder, filter);
    }
    QString SaveFileName(QWidget* parent, const QString& folder, const QString& proposedName,
                         const QString& filter) override {
        offers.push_back(Read(filter, QFileDialog::AcceptSave));
        return ScriptedDialogs::SaveFileName(parent, folder, proposedName, filter);
    }

    std::vector<Offer> offers;
    // The filter entries of each dialog, as its type box shows them.
    std::vector<QStringList> entries;

  private:
    Offer Read(const QString& filter, QFileDialog::AcceptMode mode) {
        auto dialog = NewFileDialog(nullptr, folder_, filter, mode);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setDirectory(folder_);
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            QStringList shown;
            for (int i = 0; i < types->count(); ++i) {
                shown << types->itemText(i);
            }
            entries.push_back(shown);
        }
        Offer offer;
        if (model == nullptr) {
            ADD_FAILURE() << "no file list in the dialog";
            return offer;
        }
        // Files the filter leaves out stay listed but cannot be picked, so the whole folder
        // can be waited for.
        model->setNameFilterDisables(true);
        const QModelIndex root = model->index(folder_);
        if (!QTest::qWaitFor([&] { return model->rowCount(root) == kTypes.size(); }, 5000)) {
            ADD_FAILURE() << "the folder did not load";
            return offer;
        }
        for (const QString& entry : dialog->nameFilters()) {
            dialog->selectNameFilter(entry);
            std::set<std::string>& types = offer.emplace_back();
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, 0, root);
                if (model->flags(index) & Qt::ItemIsEnabled) {
                    types.insert(model->fileInfo(index).suffix().toStdString());
                }
            }
        }
        return offer;
    }

    QString folder_;
};

// Runs action on the modal dialog that the next step opens, once the event loop turns.
void OnNextModal(const std::function<void(QWidget&)>& action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal dialog open";
            return;
        }
        action(*modal);
    });
}

void Press(QWidget& parent, const char* name) {
    auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    Settle(parent);
}

struct DialogCase {
    const char* name;
    // Opens the dialog (the window is connected to a display of model row 0).
    std::function<void(TfrmZoptraMain&, ScriptedDialogs&)> open;
    std::set<std::string> listed;
    // The entries of its type box in the Chinese window.
    QStringList chinese;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class FileDialogsTest : public WindowTest, public ::testing::WithParamInterface<DialogCase> {
  protected:
    // The case's dialog opened by a window in the given language, connected to a display of
    // model row 0, over a folder holding a file of every type.
    void OpenIn(std::uint16_t languageId) {
        ASSERT_TRUE(folder.isValid());
        for (const QString& type : kTypes) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            const QString name = folder.filePath("file." + type);
            // Pictures are real pictures, so that the image dialog can open one.
            if (!picture.save(name, type == "jpeg" ? "JPEG" : type.toLatin1().constData())) {
                QFile file(name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        offering.openNames.push_back(folder.filePath("file.png"));  // the image dialog's Open
        MainWindowSeams seams = MakeSeams(languageId, false, {u"/dev/null-port"});
        seams.dialogs = &offering;
        commands.model = 0;
        TfrmZoptraMain window(seams);
        Press(window, "btnConnect");
        window.RevealServiceTabs();
        GetParam().open(window, offering);
    }

    QTemporaryDir folder;
    OfferingDialogs offering{folder.path()};
};

// The descriptions are the window's language, the patterns the filter's own.
TEST_P(FileDialogsTest, ListsItsFilterInTheWindowsLanguage) {
    const DialogCase& c = GetParam();
    OpenIn(0x0804);
    ASSERT_FALSE(offering.entries.empty()) << c.name << ": no file dialog opened";
    EXPECT_EQ(offering.entries.back(), c.chinese) << c.name;
    std::set<std::string> offered;
    for (const std::set<std::string>& entry : offering.offers.back()) {
        offered.insert(entry.begin(), entry.end());
    }
    EXPECT_EQ(offered, c.listed) << c.name;
}

TEST_P(FileDialogsTest, OffersAFileOfEveryListedType) {
    const DialogCase& c = GetParam();
    OpenIn(0x0409);
    ASSERT_FALSE(offering.offers.empty()) << c.name << ": no file dialog opened";
    std::set<std::string> offered;
    for (const std::set<std::string>& entry : offering.offers.back()) {
        EXPECT_FALSE(entry.empty()) << c.name << ": an entry offers nothing";
        offered.insert(entry.begin(), entry.end());
    }
    EXPECT_EQ(offered, c.listed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, FileDialogsTest,
    ::testing::Values(
        DialogCase{"Show QrCode",
                   [](TfrmZoptraMain& w, ScriptedDialogs& d) {
                       d.openNames.clear();
                       Press(w, "btn_ShowQrCode");
                   },
                   {"png", "jpg", "jpeg", "bmp"},
                   {u"全部图片 (*.png *.jpg *.jpeg *.bmp)"_s, u"PNG 图片 (*.png)"_s,
                    u"JPEG 图片文件 (*.jpg)"_s, u"JPEG 图片文件 (*.jpeg)"_s, u"位图 (*.bmp)"_s}},
        DialogCase{"Select File",
                   [](TfrmZoptraMain& w, ScriptedDialogs&) {
                       w.findChild<QComboBox*>("cbbCharset")->setCurrentIndex(0);
                       Press(w, "btn_CharacterSetSelectFile");
                   },
                   {"bin", "jpg"},
                   {u"二进制文件 (*.bin)"_s, u"JPEG 图片文件 (*.jpg)"_s}},
        DialogCase{"image dialog Open",
                   [](TfrmZoptraMain& w, ScriptedDialogs& d) {
                       d.openNames.clear();
                       OnNextModal([](QWidget& dialog) {
                           Press(dialog, "btnOpen");
                           dialog.close();
                       });
                       Press(w, "Button22");
                   },
                   {"png", "jpg", "bmp"},
                   {u"全部图片 (*.png *.jpg *.bmp)"_s, u"PNG 图片 (*.png)"_s,
                    u"JPEG 图片文件 (*.jpg)"_s, u"位图 (*.bmp)"_s}},
        DialogCase{"image dialog Save",
                   [](TfrmZoptraMain& w, ScriptedDialogs&) {
                       OnNextModal([](QWidget& dialog) {
                           Press(dialog, "btnOpen");
                           Press(dialog, "btnSave");
                           dialog.close();
                       });
                       Press(w, "Button22");
                   },
                   {"jpg"},
                   {u"JPEG 图片文件 (*.jpg)"_s}},
        DialogCase{"Save Settings",
                   [](TfrmZoptraMain& w, ScriptedDialogs&) { Press(w, "btn_savesettings"); },
                   {"ini"},
                   {u"设置文件 (*.ini)"_s}},
        DialogCase{"Load Settings",
                   [](TfrmZoptraMain& w, ScriptedDialogs& d) {
                       d.openNames.clear();
                       Press(w, "btn_loadsettings");
                   },
                   {"ini"},
                   {u"设置文件 (*.ini)"_s}}),
    [](const ::testing::TestParamInfo<DialogCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// Qt's own first size (about 620 x 420) leaves little room for the list: the window's file
// dialogs, as its dialogs seam opens them, show at 780 x 500 at least, in both languages, with
// the list's columns inside it.
TEST_F(WindowTest, FileDialogsOpenAtLeast780By500) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    programFolder = folder.path();  // where the settings dialogs open
    for (const std::uint16_t language : {std::uint16_t{0x0409}, std::uint16_t{0x0804}}) {
        MainWindowSeams seams = MakeSeams(language, false, {u"/dev/null-port"});
        seams.dialogs = &StandardDialogs();
        commands.model = 0;
        TfrmZoptraMain window(seams);
        Press(window, "btnConnect");
        for (const char* button : {"btn_loadsettings", "btn_savesettings", "btn_ShowQrCode"}) {
            QSize shown;
            int columns = -1;
            int list = -1;
            OnNextModal([&](QWidget& modal) {
                auto* dialog = qobject_cast<QFileDialog*>(&modal);
                ASSERT_NE(dialog, nullptr) << button << ": not a file dialog";
                shown = dialog->size();
                if (const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
                    columns = view->header()->length();
                    list = view->viewport()->width();
                }
                dialog->reject();
            });
            Press(window, button);
            EXPECT_GE(shown.width(), 780) << language << " " << button;
            EXPECT_GE(shown.height(), 500) << language << " " << button;
            EXPECT_GT(columns, 0) << language << " " << button;
            EXPECT_LE(columns, list) << language << " " << button;
        }
    }
}

}  // namespace
}  // namespace zoptra::testing
