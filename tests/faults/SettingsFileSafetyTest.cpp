// Saving and loading settings files when the disk does not cooperate. A save that cannot be
// completed says so, names the file, and leaves the earlier file exactly as it was; a load of
// a file that is refused changes neither the record nor the window.

#include <gtest/gtest.h>
#include <QAbstractButton>

#include <QString>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/DisplayInfo.h"
#include "core/SettingsJson.h"
#include "tests/faults/DiskFaults.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TfrmZoptraMain.h"

namespace zoptra::faults {
namespace {

struct Box {
    QString text;
    MsgIcon icon;
};

class RecordedBoxes : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget*, const QString&, const QString& text, MsgIcon icon) override {
        shown.push_back({text, icon});
        return icon == MsgIcon::Question ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    std::vector<Box> shown;
};

class ChosenFiles : public Dialogs {
  public:
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return file; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return file;
    }
    std::optional<QColor> Colour(QWidget*, const QColor&) override { return std::nullopt; }
    QString file;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

class SettingsFileSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zoptra-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "till.ini";
        MainWindowSeams seams;
        seams.messages = &boxes;
        seams.dialogs = &dialogs;
        seams.languageId = [] { return std::uint16_t{0x0409}; };
        seams.portList = [](std::vector<PortIdentity>& list, std::u16string&) {
            list.assign(1, PortIdentity{});
            list[0].path = "/dev/ttyNONE0";
            return true;
        };
        seams.info = &info;
        window = std::make_unique<TfrmZoptraMain>(std::move(seams));
        window->actBtnEnable();  // as after a sweep that found a display
        dialogs.file = QString::fromStdString(file.string());
    }

    // Clicks a button of the window as the operator does.
    void Press(const char* name) {
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    void TearDown() override {
        window.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The earlier settings file: the defaults with a main text of its own.
    std::string WriteEarlierFile() {
        TDisplayInfo earlier = info;
        earlier.main_str = "EARLIER FILE";
        const std::string bytes = SettingsFileBytes(earlier);
        WriteAll(file, bytes);
        return bytes;
    }

    // What the window holds now, as the record it would send.
    TDisplayInfo WindowRecord() {
        window->GatherSettings();
        return info;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    TDisplayInfo info;
    RecordedBoxes boxes;
    ChosenFiles dialogs;
    std::unique_ptr<TfrmZoptraMain> window;
};

struct SaveCase {
    const char* name;
    std::function<std::unique_ptr<DiskFault>(const std::filesystem::path& folder)> fault;
    const char* reason;  // the system's words for it, in the box
};

class FailedSave : public SettingsFileSafety, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FailedSave, SaysSoAndLeavesTheEarlierFile) {
    const std::string earlier = WriteEarlierFile();
    auto fault = GetParam().fault(folder);
    if (!fault)
        GTEST_SKIP() << "this system does not let the test set up: " << GetParam().name;
    const std::set<std::string> before = Names(folder);

    Press("btn_savesettings");

    // The question before the earlier file is replaced (answered Yes), then the failure.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Error);
    const QString text = boxes.shown[1].text;
    EXPECT_TRUE(text.startsWith(QString::fromStdString("Cannot write " + file.string())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(GetParam().reason))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Success")));
    EXPECT_EQ(ReadAll(file), earlier) << "the earlier file is intact";
    EXPECT_EQ(Names(folder), before) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FailedSave,
    ::testing::Values(
        SaveCase{"FileSizeLimit", [](const auto&) { return LimitFileSize(64); }, "File too large"},
        SaveCase{"DiskFull", [](const auto& f) { return FillDisk(f); }, "No space left on device"},
        SaveCase{"ReadOnlyFolder", [](const auto& f) { return MakeReadOnly(f); },
                 "cannot create a temporary file beside it"}),
    [](const auto& p) { return std::string(p.param.name); });

// Save Settings writes as every writer does: a link at the chosen name stays, and the file it
// points to gets the settings.
TEST_F(SettingsFileSafety, SavingOverALinkKeepsTheLinkAndWritesItsFile) {
    std::filesystem::create_directory(folder / "shared");
    WriteAll(folder / "shared" / "till.ini", "earlier");
    std::filesystem::create_symlink("shared/till.ini", file);
    Press("btn_savesettings");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadAll(folder / "shared" / "till.ini"), SettingsFileBytes(WindowRecord()));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"shared", "till.ini"}));
}

TEST_F(SettingsFileSafety, AWriterKilledMidwayLeavesTheEarlierFileAndTheNextSaveWorks) {
    const std::string earlier = WriteEarlierFile();
    TDisplayInfo changed = info;
    changed.main_str = "NEVER FINISHED";
    ASSERT_TRUE(WriteKilledMidway(file, SettingsFileBytes(changed), 100));
    EXPECT_EQ(ReadAll(file), earlier);

    // The half-written temporary file is refused by a load, and the window keeps its record.
    std::optional<std::filesystem::path> leftover;
    for (const auto& name : Names(folder))
        if (name != file.filename())
            leftover = folder / name;
    ASSERT_TRUE(leftover) << "the killed writer leaves its temporary file";
    EXPECT_EQ(ReadAll(*leftover).size(), 100u);
    const TDisplayInfo shown = WindowRecord();
    dialogs.file = QString::fromStdString(leftover->string());
    Press("btn_loadsettings");
    EXPECT_EQ(WindowRecord(), shown);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // "Parsing failed!", then the file and the line where it stops being JSON.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Parsing failed!\n") +
                                               QString::fromStdString(leftover->string()) +
                                               QStringLiteral(": not JSON at line ")))
        << boxes.shown[0].text.toStdString();

    // Saving again replaces the earlier file completely.
    dialogs.file = QString::fromStdString(file.string());
    Press("btn_savesettings");
    EXPECT_EQ(ReadAll(file), SettingsFileBytes(WindowRecord()));
}

struct LoadCase {
    const char* name;
    std::string bytes;  // the file's content; "<missing>": no file at all
    QString box;        // the box's text, or the start of it
};

class RefusedLoad : public SettingsFileSafety, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RefusedLoad, ChangesNothing) {
    if (GetParam().bytes != "<missing>")
        WriteAll(file, GetParam().bytes);
    // The window shows something of its own first.
    std::u16string err;
    ASSERT_TRUE(window->ApplySettingsJson(u"{\"tp_mode\": 9, \"line_mode\": 2}", err));
    const TDisplayInfo shown = WindowRecord();

    Press("btn_loadsettings");

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(GetParam().box))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(info, shown) << "the record is unchanged";
    EXPECT_EQ(WindowRecord(), shown) << "the window shows what it showed";
}

std::string HalfOfADefaultsFile() {
    TDisplayInfo defaults;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), defaults);
    const std::string whole = SettingsFileBytes(defaults);
    return whole.substr(0, whole.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLoad,
    ::testing::Values(
        LoadCase{"Missing", "<missing>", QStringLiteral("Load Settings Error!")},
        LoadCase{"Empty", "", QStringLiteral("Load Settings Error!")},
        LoadCase{"LargerThanAnySettingsFile", std::string(1024 * 1024 + 1, ' '),
                 QStringLiteral("Load Settings Error!")},
        LoadCase{"APicture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                 QStringLiteral("Parsing failed!")},
        LoadCase{"CutOffHalfway", HalfOfADefaultsFile(), QStringLiteral("Parsing failed!")},
        // Members before the bad one would be taken if the reader wrote into the record.
        LoadCase{"AWrongMemberAfterGoodOnes",
                 "{\"tp_mode\": 10, \"line_mode\": 1, \"Baud_Rate\": \"fast\"}",
                 QStringLiteral("Invalid type: the member \"Baud_Rate\"")}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zoptra::faults
