// "Default Settings", "Save Settings" and "Load Settings".

#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "tests/ui/main/WindowFixture.h"
#include "ui/main/SettingsFileName.h"
#include "ui/main/SettingsFolder.h"

namespace zoptra::testing {
namespace {

// Saves, loads and refuses settings files in temporary folders through the window's buttons, and
// checks how file names and start folders are chosen. The fixture gives each test an empty folder
// and an enabled window; its helpers queue a file name for the dialog and then click. The window's
// state is read back as one TDisplayInfo, so a test can take it before and after a step and
// compare the two. The messages fake keeps adding boxes until a test clears it, which is why some
// checks look at the last box and others clear the list first.
std::string ReadAll(const QString& name) {
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll().toStdString();
}

void WriteAll(const QString& name, const std::string& bytes) {
    QFile file(name);
    // ASSERT works only in a function that returns void, which is why ReadAll uses EXPECT. A
    // failure here ends this helper but not the calling test. WriteOnly empties an existing file
    // first.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The size is given explicitly, so bytes of value zero inside the text are written too.
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// JSON string text with every character written as \u00XX.
std::u16string Escaped(const std::string& bytes) {
    std::u16string out;
    const char16_t* digits = u"0123456789ABCDEF";
    for (unsigned char b : bytes) {
        out += u"\\u00";
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class SettingsFileTest : public WindowTest {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        window = MakeWindow();
        window->actBtnEnable();  // as after a sweep that found a display
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // replace answers the question asked before an existing file is replaced.
    void Save(const QString& chosen, MsgAnswer replace = MsgAnswer::Yes) {
        dialogs.saveNames = {chosen};
        // The answer is queued even if no question is going to come. Each call replaces the whole
        // list, so an unused answer does not reach the next Save.
        messages.answers = {replace};
        Click(*window, "btn_savesettings");
    }
    void Load(const QString& chosen) {
        dialogs.openNames = {chosen};
        Click(*window, "btn_loadsettings");
    }
    // GatherSettings fills the fixture's info. The copy returned here stays as it is when a later
    // call gathers again, so "before" and "after" can be compared.
    TDisplayInfo Gathered() {
        window->GatherSettings();
        return info;
    }

    // Declared before the window, so it is destroyed after it.
    QTemporaryDir dir;
    std::unique_ptr<TfrmZoptraMain> window;
};

TEST(SettingsFileNameTest, EveryNameEndsInIni) {
    // Only the part after the last dot of the file name is replaced: "a.b.c" becomes "a.b.ini". A
    // dot in a folder's name, as in "/d.x/settings", does not count.
    const std::pair<QString, QString> cases[] = {
        {"/d/settings", "/d/settings.ini"},      {"/d/settings.txt", "/d/settings.ini"},
        {"/d/settings.json", "/d/settings.ini"}, {"/d/settings.ini", "/d/settings.ini"},
        {"/d.x/settings", "/d.x/settings.ini"},  {"/d/a.b.c", "/d/a.b.ini"},
    };
    for (const auto& [chosen, saved] : cases) {
        EXPECT_EQ(SettingsFileName(chosen), saved);
    }
}

TEST(SettingsFolderTest, TheFirstPlaceThatServesIsTaken) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "gone" and "gone-too" are deliberately not made: the cases use them for folders that do not
    // exist.
    for (const char* name : {"last", "bin", "documents", "home", "read-only"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    }
    const auto at = [&](const char* name) { return dir.filePath(name); };
    struct Case {
        const char* what;
        SettingsFolderPlaces places;
        QString expected;
    };
    // The places are tried in the order last, program, documents, home. Each row takes away one
    // more place, so the next one has to be chosen; an empty text means that no last folder is
    // known.
    const Case cases[] = {
        {"the last folder", {at("last"), at("bin"), at("documents"), at("home")}, at("last")},
        {"a last folder that is gone",
         {at("gone"), at("bin"), at("documents"), at("home")},
         at("bin")},
        {"no program folder", {"", at("gone"), at("documents"), at("home")}, at("documents")},
        {"no documents folder", {"", at("gone"), at("gone-too"), at("home")}, at("home")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsStartFolder(c.places), c.expected) << c.what;
    }
    // An installed program's folder, which its users cannot write (root writes everywhere).
    ASSERT_TRUE(QFile::setPermissions(at("read-only"), QFile::ReadOwner | QFile::ExeOwner));
    const QString readOnly =
        SettingsStartFolder({"", at("read-only"), at("documents"), at("home")});
    // Root passes the permission check, so for root the folder does count as writable.
    EXPECT_EQ(readOnly, geteuid() == 0 ? at("read-only") : at("documents"));
    // The write permission is given back before QTemporaryDir removes the tree.
    QFile::setPermissions(at("read-only"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The dialogs open in the program's folder only when it can be written, and the next run
// opens them where the last file was.
TEST_F(WindowTest, TheSettingsDialogsOpenWhereTheUserMayWriteThenWhereTheLastFileWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that does not exist cannot be the start folder, so the choice has to fall to
    // documents, or to home where there is no documents folder.
    programFolder = QStringLiteral("/nonexistent-zoptra/bin");
    auto window = MakeWindow();
    window->actBtnEnable();
    dialogs.saveNames = {dir.filePath("till.ini")};
    Click(*window, "btn_savesettings");
    ASSERT_EQ(dialogs.saveFolders.size(), 1u);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(dialogs.saveFolders[0], QFileInfo(documents).isDir() ? documents : QDir::homePath());
    ASSERT_EQ(messages.shown.back().text, "Save Settings File Success:" + dir.filePath("till.ini"));

    // From here on the program folder exists and can be written. If the load dialog still opens in
    // its parent, only the remembered folder of the save explains it.
    programFolder = dir.path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir(dir.path()).mkdir("bin"));
    auto nextRun = MakeWindow();
    nextRun->actBtnEnable();
    // No name is queued for opening, so the dialog counts as cancelled; the folder it was asked to
    // open in is recorded all the same.
    Click(*nextRun, "btn_loadsettings");
    ASSERT_EQ(dialogs.openFolders.size(), 1u);
    EXPECT_EQ(dialogs.openFolders[0], QDir(dir.path()).absolutePath());
    // With nothing remembered, a program folder that can be written is the first choice.
    QFile::remove(preferences.filePath(QStringLiteral("zoptra.conf")));
    // The same window is clicked again, so the remembered folder has to be looked up at the click
    // and not kept from when the window was made.
    Click(*nextRun, "btn_savesettings");
    ASSERT_EQ(dialogs.saveFolders.size(), 2u);
    EXPECT_EQ(dialogs.saveFolders[1], programFolder);
}

TEST_F(SettingsFileTest, ReplacingAFileIsAskedAboutWhateverNameWasTyped) {
    const QString written = Path("settings.ini");
    // All three names lead to settings.ini, so the question must be about the final name, not the
    // one typed.
    for (const char* typed : {"settings", "settings.txt", "settings.ini"}) {
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            // Written anew in each round, so that "old" tells whether the file was left alone.
            WriteAll(written, "old");
            messages.shown.clear();
            Save(Path(typed), answer);
            ASSERT_FALSE(messages.shown.empty()) << typed;
            EXPECT_EQ(messages.shown.front().icon, MsgIcon::Question) << typed;
            EXPECT_TRUE(messages.shown.front().text.startsWith(written)) << typed;
            if (answer == MsgAnswer::No) {
                EXPECT_EQ(ReadAll(written), "old") << typed;
                // After No there is only the question: neither a success nor an error follows.
                EXPECT_EQ(messages.shown.size(), 1u) << typed;
            } else {
                EXPECT_NE(ReadAll(written), "old") << typed;
                EXPECT_EQ(messages.shown.back().text, "Save Settings File Success:" + written);
            }
        }
    }
    // A new file is written without a question.
    messages.shown.clear();
    Save(Path("fresh.txt"));
    // Save had queued a Yes, but the single box is the result, so no question was asked.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().icon, MsgIcon::Information);
}

TEST_F(SettingsFileTest, TheDefaultsAreSavedInTheFileLayout) {
    Save(Path("settings"));
    // Compared byte for byte: CRLF line ends, four spaces of indentation, the order of the members
    // and no line end after the last brace. The colours are RGB565 numbers: 2047 is 63 << 5 | 31,
    // full green and blue, and 31 is full blue. The texts keep the spaces that fill their fields.
    const std::string expected =
        "{\r\n"
        "    \"temp1\": 0,\r\n"
        "    \"Baud_Rate\": 0,\r\n"
        "    \"temp2\": 4,\r\n"
        "    \"Char_No\": 0,\r\n"
        "    \"Expand_Char_No\": 0,\r\n"
        "    \"Comm_No\": 255,\r\n"
        "    \"wel_mess1\": \"*** TFT DISPLAY *** \",\r\n"
        "    \"wel_mess2\": \"**HAVE A NICE DAY AND THANK YOU**                           \",\r\n"
        "    \"font_Foreground_color\": 2047,\r\n"
        "    \"font_Background_color\": 0,\r\n"
        "    \"back_light\": 5,\r\n"
        "    \"pic_reg\": 0,\r\n"
        "    \"line_mode\": 1,\r\n"
        "    \"bm_back_rgb\": 65535,\r\n"
        "    \"bm_font_rgb\": 31,\r\n"
        "    \"tp_back_rgb\": 31,\r\n"
        "    \"tp_font_rgb\": 65535,\r\n"
        "    \"tp_mode\": 10,\r\n"
        "    \"main_str\": \"*** TFT DISPLAY  ***  HAVE A NICE DAY!  *** TFT DISPLAY  ***  HAVE A "
        "NICE DAY!  \",\r\n"
        "    \"into_lun_bo\": 0,\r\n"
        "    \"lun_time\": 1\r\n"
        "}";
    EXPECT_EQ(ReadAll(Path("settings.ini")), expected);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Save Settings File Success:" + Path("settings.ini"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.proposed, std::vector<QString>{"Zoptra"});
}

TEST_F(SettingsFileTest, SavingReplacesTheFileAndRemembersTheFolder) {
    // A name that ends in .txt must still replace old.ini, so the new start of the file shows that
    // the right one was written.
    WriteAll(Path("old.ini"), std::string(5000, 'x'));
    Save(Path("old.txt"));
    EXPECT_EQ(ReadAll(Path("old.ini")).substr(0, 3), "{\r\n");
    Save(Path("again"));
    ASSERT_EQ(dialogs.saveFolders.size(), 2u);
    // The second dialog must open in the folder the first save went to.
    EXPECT_EQ(dialogs.saveFolders[1], QDir(dir.path()).absolutePath());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"again.ini", "old.ini"}));  // no temporary files left
}

TEST_F(SettingsFileTest, AFailedSaveShowsNoSuccess) {
    // The folder is not made first, so the file cannot be created there. Nothing exists to be
    // replaced either, so the one box is the error and not a question.
    Save(Path("missing-folder/settings"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(messages.shown[0].text.startsWith("Save Settings File Success:"));
}

// Every byte a text can hold: control characters are refused by Load (the display would take
// them as commands), every other byte comes back.
TEST_F(SettingsFileTest, EveryByteOfTheTextsSurvivesSaveAndLoad) {
    std::string textBytes;
    // b is an int so that the loop can pass 0xFF and end. Without 0x7F, 223 different bytes are
    // collected.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b != 0x7F) {
            textBytes += static_cast<char>(b);
        }
    }
    // Each round uses 160 bytes, so two rounds cover the 223. The second starts at index 160, and
    // the remainder brings it back to the start after 63 bytes.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        for (int i = 0; i < 160; ++i) {
            bytes += textBytes[static_cast<std::size_t>(round * 160 + i) % textBytes.size()];
        }
        // The three fields take 20 + 60 + 80 = 160 bytes. Each is filled completely, so no padding
        // can blur the comparison.
        const std::string line1 = bytes.substr(0, 20), line2 = bytes.substr(20, 60),
                          main = bytes.substr(80, 80);
        std::u16string errText;
        ASSERT_TRUE(window->ApplySettingsJson(u"{\"wel_mess1\":\"" + Escaped(line1) +
                                                  u"\",\"wel_mess2\":\"" + Escaped(line2) +
                                                  u"\",\"main_str\":\"" + Escaped(main) + u"\"}",
                                              errText));
        const TDisplayInfo saved = Gathered();
        EXPECT_EQ(saved.wel_mess1, line1);
        EXPECT_EQ(saved.wel_mess2, line2);
        EXPECT_EQ(saved.main_str, main);
        // In the second round bytes.ini already exists; the Yes that Save queues by default lets
        // it be replaced.
        Save(Path("bytes"));
        Click(*window, "btn_Default");
        // Shows that the defaults really took the place of the texts, so the Load below has
        // something to restore.
        EXPECT_NE(Gathered().wel_mess1, line1);
        Load(Path("bytes.ini"));
        EXPECT_EQ(messages.shown.back().text, "Load Settings Success!");
        EXPECT_EQ(Gathered(), saved);
    }
}

TEST_F(SettingsFileTest, DefaultsSavedAndLoadedGiveTheSameWindow) {
    const TDisplayInfo defaults = Gathered();
    Save(Path("defaults"));
    Find<QLineEdit>(*window, "edt_line1")->setText("changed");
    // Row 3 differs from the default, so the file has to change both a text and a number back.
    Find<RadioGroup>(*window, "rg_brightness")->SetItemIndex(3);
    Load(Path("defaults.ini"));
    EXPECT_EQ(Gathered(), defaults);
    EXPECT_TRUE(messages.shown.back().icon == MsgIcon::Information);
}

TEST_F(SettingsFileTest, AFileWithTwoMembersChangesOnlyThose) {
    const TDisplayInfo before = Gathered();
    // Both values differ from the defaults, 10 and 1, so taking them over is visible. The members
    // that the file leaves out must keep the window's values.
    WriteAll(Path("two.ini"), "{\"tp_mode\":9,\"line_mode\":2}");
    Load(Path("two.ini"));
    TDisplayInfo expected = before;
    expected.tp_mode = 9;
    expected.line_mode = 2;
    EXPECT_EQ(Gathered(), expected);
}

// Each refusal names the file and the reason, and the window stays as it was. A FIFO is
// refused at once: the file is opened without blocking.
TEST_F(SettingsFileTest, BadFilesAreRefusedWithTheirNameAndReason) {
    const TDisplayInfo before = Gathered();
    // With no writer, a plain open of a FIFO for reading would wait and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    // Each file is meant to fail for one reason. huge.ini would be good JSON, but its 1 MiB of
    // spaces plus the rest passes the limit. The picture's bytes contain zeros, so their length of
    // 16 is given. comma.ini goes wrong on its third line, which the message must name.
    // control.ini also holds a good tp_mode of 9, which must not be taken when the file is
    // refused. The position in its message counts from 1: after "AB" the control character is at
    // 3.
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: made above, or missing
        QString text;                      // the whole box, %1 the file's path
    } cases[] = {
        {"empty.ini", "", "Load Settings Error!\n%1: is empty"},
        {"huge.ini", "{\"temp1\":0" + std::string(1024 * 1024, ' ') + "}",
         "Load Settings Error!\n%1: is larger than 1 MiB"},
        {"does-not-exist.ini", std::nullopt, "Load Settings Error!\n%1: no such file"},
        {"fifo.ini", std::nullopt, "Load Settings Error!\n%1: is not a regular file"},
        {"folder.ini", std::nullopt, "Load Settings Error!\n%1: is a directory"},
        {"picture.ini", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "Parsing failed!\n%1: not JSON at line 1"},
        {"comma.ini", "{\r\n    \"temp1\": 0,\r\n    \"temp2\": 4,,\r\n}",
         "Parsing failed!\n%1: not JSON at line 3"},
        {"array.ini", "[1,2,3]", "Invalid type: the settings text is not a JSON object\n%1"},
        {"types.ini", "{\"Baud_Rate\":2,\"back_light\":\"bright\"}",
         "Invalid type: the member \"back_light\" is not a number\n%1"},
        // A text the display would take as a command, or longer than its field.
        {"control.ini", "{\"tp_mode\":9,\"wel_mess1\":\"AB\\u0000\\u0002\\u0007\\u0015''\"}",
         "Load Settings Error!\n%1:\nwel_mess1 holds the control character 0x00 at position 3 "
         "(the display would take it as a command)"},
        {"long.ini", "{\"main_str\":\"" + std::string(5000, 'x') + "\"}",
         "Load Settings Error!\n%1:\nmain_str is 5000 characters long, longer than its field "
         "of 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes) {
            WriteAll(Path(c.name), *c.bytes);
        }
        messages.shown.clear();
        Load(Path(c.name));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.back().text, c.text.arg(Path(c.name)));
        EXPECT_EQ(messages.shown.back().icon, MsgIcon::Warning);
        // Compared with the state before the first file, so a change left behind by any refused
        // file shows.
        EXPECT_EQ(Gathered(), before);
    }
}

// Numbers out of their range are not taken: the window keeps its own value, shows it, and says
// which members and what it kept; the value sent is the one shown.
TEST_F(SettingsFileTest, MembersOutOfRangeKeepTheWindowsValuesAndAreNamed) {
    Find<QComboBox>(*window, "cbb_down_BaudRate")->setCurrentIndex(2);  // 38400
    Find<RadioGroup>(*window, "rg_brightness")->SetItemIndex(0);        // 20 %
    // Taken after the two choices above, which differ from the defaults: a value that was kept can
    // then be told from one that was reset.
    const TDisplayInfo before = Gathered();
    // Two members lie outside their ranges and tp_mode inside its own, so the file must be taken
    // in part.
    WriteAll(Path("range.ini"), "{\"Baud_Rate\": 99, \"back_light\": -3, \"tp_mode\": 9}");
    Load(Path("range.ini"));
    // Both refused members are reported in a single box, and its icon is a warning although the
    // load succeeded.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Load Settings Success!\n" + Path("range.ini") +
                  ": the window keeps its own value of each member out of range:\n"
                  "Baud_Rate is 99, out of its range 0 to 4: kept 2\n"
                  "back_light is -3, out of its range 1 to 6: kept " +
                  QString::number(before.back_light));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_down_BaudRate")->currentText(), "38400");
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_brightness")->ItemIndex(), 0);
    TDisplayInfo expected = before;
    expected.tp_mode = 9;
    EXPECT_EQ(Gathered(), expected) << "the members in range are taken";
    // The baud Setting sends the speed the box shows.
    commands.sent.clear();
    Click(*window, "btn_baudrateSet");
    // 2 is the row the box kept; the 99 from the file must not reach the display.
    EXPECT_EQ(commands.sent, std::vector<std::string>{"SetBaudRate 2"});
}

TEST_F(SettingsFileTest, CancelledDialogsDoNothing) {
    // No file names are queued, so both dialogs return without a choice.
    Click(*window, "btn_savesettings");
    Click(*window, "btn_loadsettings");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SettingsFileTest, DefaultSettingsRestoreTheDefaultsSilently) {
    const TDisplayInfo defaults = Gathered();
    Find<QLineEdit>(*window, "edtMianText1")->setText("other");
    // Choosing a country moves the code-page selectors too, so the button has to bring back more
    // than the two widgets changed here.
    Find<RadioGroup>(*window, "rg_Down_InterChar")->SetItemIndex(5);
    Click(*window, "btn_Default");
    EXPECT_EQ(Gathered(), defaults);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace zoptra::testing
