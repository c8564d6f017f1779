// What the fixed 856 x 671 window must still show whole: the seven tab captions once the
// service tabs are revealed, the captions of the button row, and the port list's long paths;
// and the port list read again each time it opens.

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "core/Utf.h"
#include "tests/core/TestNames.h"
#include "tests/ui/main/WindowFixture.h"
#include "ui/main/PortComboBox.h"

namespace zoptra::testing {
namespace {

class LanguageLayoutTest : public WindowTest,
                           public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(LanguageLayoutTest, AllSevenTabCaptionsFitWithoutScrolling) {
    auto window = MakeWindow(GetParam());
    window->RevealServiceTabs();
    window->show();
    auto* tabs = Find<QTabWidget>(*window, "PageControl1");
    QTabBar* bar = tabs->tabBar();
    int shown = 0;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) {
            continue;
        }
        ++shown;
        const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        EXPECT_GE(bar->tabRect(i).width(), text + 8) << bar->tabText(i).toStdString();
    }
    EXPECT_EQ(shown, 7);
    EXPECT_LE(bar->sizeHint().width(), tabs->width());
    EXPECT_EQ(window->size(), QSize(856, 671));
}

TEST_P(LanguageLayoutTest, TheButtonRowGivesEveryCaptionRoomAndStaysInTheWindow) {
    auto window = MakeWindow(GetParam());
    int right = 0;
    for (const char* name :
         {"btn_Default", "btn_loadsettings", "btn_savesettings", "btn_GetSetting",
          "btn_AllDownload", "btn_ResetDisplay", "btn_RestartDisplay", "btn_Exit"}) {
        auto* button = Find<QPushButton>(*window, name);
        const QRect box = button->geometry();
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_GE(box.width() - text, 16) << name << " " << button->text().toStdString();
        EXPECT_GT(box.left(), right) << name << " overlaps the button before it";
        right = box.right();
    }
    EXPECT_LE(right, 848);
    EXPECT_EQ(window->size(), QSize(856, 671));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLayoutTest,
                         ::testing::Values(std::uint16_t{0x0409}, std::uint16_t{0x0804}),
                         [](const auto& p) { return "Language" + test::HexName(p.param); });

// The port list as the system gives it at each reading.
class PortListTest : public WindowTest {
  protected:
    std::unique_ptr<TfrmZoptraMain> MakeListingWindow() {
        MainWindowSeams seams = MakeSeams(0x0409, false, {});
        seams.portList = [this](std::vector<PortIdentity>& list, std::u16string& errText) {
            if (failing) {
                errText = u"no list";
                return false;
            }
            list = identities.empty() ? PortsAt(system) : identities;
            return true;
        };
        return std::make_unique<TfrmZoptraMain>(std::move(seams));
    }
    // The paths behind the entries.
    static QStringList Entries(QComboBox& box) {
        QStringList entries;
        for (int i = 0; i < box.count(); ++i) {
            entries << box.itemData(i).toString();
        }
        return entries;
    }
    static void Open(QComboBox& box) {
        box.showPopup();
        box.hidePopup();
    }
    std::vector<std::u16string> system;
    std::vector<PortIdentity> identities;  // when set, instead of system
    bool failing = false;
};

const std::u16string kLink = u"/run/user/1000/zoptra/ports/TQ630-MK-123456";

struct RefreshCase {
    std::vector<std::u16string> atStart;
    int chosen;  // the row the operator picks before opening the list again (-1: none)
    std::vector<std::u16string> later;
    const char16_t* selected;  // afterwards; also the window's port and the tool tip
    const char* name;
};

class PortRefreshTest : public PortListTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(PortRefreshTest, OpeningTheListReadsThePortsAgainAndKeepsTheChoice) {
    const RefreshCase& c = GetParam();
    system = c.atStart;
    auto window = MakeListingWindow();
    auto* box = Find<QComboBox>(*window, "cbb_SerialPort");
    if (c.chosen >= 0) {
        box->setCurrentIndex(c.chosen);
        emit box->activated(c.chosen);
    }
    system = c.later;
    Open(*box);
    QStringList later;
    for (const std::u16string& port : c.later) {
        later << QString::fromStdU16String(port);
    }
    EXPECT_EQ(Entries(*box), later);
    const QString selected = QString::fromUtf16(c.selected);
    EXPECT_EQ(static_cast<PortComboBox*>(box)->CurrentPort(), selected);
    EXPECT_EQ(QString::fromStdU16String(window->ConnectionSettings().port), selected);
    EXPECT_EQ(box->toolTip().section(u'\n', 0, 0), selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortRefreshTest,
    ::testing::Values(
        // A virtual display started after start-up appears; the first port stays chosen.
        RefreshCase{{u"/dev/ttyS0"}, -1, {u"/dev/ttyS0", kLink}, u"/dev/ttyS0", "ADisplayAppears"},
        // The chosen link stays chosen though a port is listed before it now.
        RefreshCase{{u"/dev/ttyS0", kLink},
                    1,
                    {u"/dev/ttyS0", u"/dev/ttyUSB0", kLink},
                    kLink.c_str(),
                    "TheChosenLinkStays"},
        // The chosen port is gone: the first entry is taken, and used.
        RefreshCase{{u"/dev/ttyS0", u"/dev/ttyUSB0"},
                    1,
                    {u"/dev/ttyS0", kLink},
                    u"/dev/ttyS0",
                    "TheChosenPortIsGone"},
        // Nothing at start, a display later.
        RefreshCase{{}, -1, {kLink}, kLink.c_str(), "NothingAtStart"},
        // Everything unplugged.
        RefreshCase{{u"/dev/ttyUSB0"}, 0, {}, u"", "EverythingUnplugged"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PortListTest, AListThatCannotBeReadLeavesTheEntriesAsTheyWere) {
    system = {u"/dev/ttyS0", kLink};
    auto window = MakeListingWindow();
    auto* box = Find<QComboBox>(*window, "cbb_SerialPort");
    box->setCurrentIndex(1);
    emit box->activated(1);
    failing = true;
    Open(*box);
    EXPECT_EQ(Entries(*box), (QStringList{"/dev/ttyS0", QString::fromStdU16String(kLink)}));
    EXPECT_EQ(window->ConnectionSettings().port, kLink);
    EXPECT_TRUE(messages.shown.empty());
}

// The entries name the port and what tells it apart; the value used is the path, and the
// tip holds the path and the whole identity.
TEST_F(PortListTest, EntriesShowTheIdentityAndKeepThePathAsTheValue) {
    PortIdentity adapter;
    adapter.path = "/dev/ttyUSB0";
    adapter.kind = PortKind::UsbAdapter;
    adapter.driver = "ftdi_sio";
    adapter.vendorId = "0403";
    adapter.productId = "6001";
    adapter.manufacturer = "FTDI";
    adapter.product = "FT232R USB UART";
    adapter.serial = "A50285BI";
    adapter.byIdLink = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    PortIdentity display;
    display.path = Utf16ToUtf8(kLink);
    display.kind = PortKind::VirtualDisplay;
    display.model = "TQ630-MK";
    identities = {adapter, display};
    auto window = MakeListingWindow();
    window->show();
    auto* box = Find<QComboBox>(*window, "cbb_SerialPort");
    EXPECT_EQ(box->itemText(0), QString::fromUtf8("ttyUSB0 \u2014 FT232R USB UART (0403:6001)"));
    EXPECT_EQ(box->itemText(1),
              QString::fromUtf8("TQ630-MK-123456 \u2014 virtual display TQ630-MK"));
    EXPECT_EQ(window->ConnectionSettings().port, u"/dev/ttyUSB0");
    EXPECT_EQ(box->toolTip(), QString::fromUtf8("/dev/ttyUSB0\n"
                                                "driver: ftdi_sio\n"
                                                "manufacturer: FTDI\n"
                                                "product: FT232R USB UART\n"
                                                "serial number: A50285BI\n"
                                                "by-id: ") +
                                  QString::fromStdString(adapter.byIdLink));

    const int widest = std::max(box->view()->fontMetrics().horizontalAdvance(box->itemText(0)),
                                box->view()->fontMetrics().horizontalAdvance(box->itemText(1)));
    ASSERT_GT(widest, box->width());  // the case this is about: the box itself is narrower
    box->showPopup();
    EXPECT_GE(box->view()->viewport()->width(), widest);
    box->hidePopup();
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(window->ConnectionSettings().port, kLink);
    EXPECT_EQ(box->toolTip(), QString::fromStdU16String(kLink) + "\nmodel: TQ630-MK");
}

}  // namespace
}  // namespace zoptra::testing
