// The one state the window's controls follow: a display connected or not, a job on the line,
// the window closing. A change of the connection asked for during a job waits for its end; the
// connection group freed at start stays free across a job that did not change the connection;
// a control the program disabled itself is never enabled by the state.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "ui/main/WindowControls.h"

namespace zoptra::testing {
namespace {

struct Controls {
    Controls()
        : tabs(new QWidget(&root)),
          connection(new QWidget(&root)),
          tabButton(new QPushButton(tabs)),
          ownDisabled(new QComboBox(tabs)),
          connectButton(new QPushButton(connection)),
          rowButton(new QPushButton(&root)),
          state(tabs, connection, {rowButton}, [this](bool on) { clicks.push_back(on); }) {
        ownDisabled->setEnabled(false);  // as the window disables the baud list itself
    }

    // Which of tab button, connect button and row button take clicks, as a string of 0 and 1.
    std::string Usable() const {
        std::string usable;
        for (const QWidget* w : {tabButton, connectButton, rowButton}) {
            usable += w->isEnabled() ? '1' : '0';
        }
        return usable;
    }

    QWidget root;
    QWidget* tabs;
    QWidget* connection;
    QPushButton* tabButton;
    QComboBox* ownDisabled;
    QPushButton* connectButton;
    QPushButton* rowButton;
    std::vector<bool> clicks;
    WindowControls state;
};

TEST(WindowControlsTest, AConnectionChangeDuringAJobWaitsForItsEnd) {
    Controls c;
    c.state.SetConnected(true);
    EXPECT_EQ(c.Usable(), "111");
    c.state.SetBusy(true);
    EXPECT_EQ(c.Usable(), "000");
    c.state.SetConnected(false);  // the transfer broke off the line
    c.state.SetConnected(true);
    c.state.SetConnected(false);  // the last word counts
    EXPECT_EQ(c.Usable(), "000");
    c.state.SetBusy(false);
    EXPECT_EQ(c.Usable(), "000");
    c.state.SetConnected(true);
    EXPECT_EQ(c.Usable(), "111");
    EXPECT_EQ(c.clicks, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_FALSE(c.ownDisabled->isEnabled());
}

TEST(WindowControlsTest, TheFreedConnectionGroupStaysFreeAcrossAJobThatLeftTheConnection) {
    Controls c;
    c.state.SetConnected(false);
    c.state.FreeConnection();  // at start: Connect can be used
    EXPECT_EQ(c.Usable(), "010");
    c.state.SetBusy(true);  // the sweep
    EXPECT_EQ(c.Usable(), "000");
    c.state.SetBusy(false);  // found nothing: nothing said about the connection
    EXPECT_EQ(c.Usable(), "010");
    EXPECT_FALSE(c.ownDisabled->isEnabled());
    EXPECT_FALSE(c.state.Closing());
    c.state.SetClosing();
    EXPECT_TRUE(c.state.Closing());
}

}  // namespace
}  // namespace zoptra::testing
