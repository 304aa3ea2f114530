// The update check's questions and notices in the system's own message box, opened for
// real and answered by the test pressing the box's buttons. They sit with the control
// tests, whose program holds the desktop, since a modal box takes the focus.
#include "../core/TestHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../RealDialogSupport.h"
#include "SDisk.h"
#include "SNetwork.h"

namespace
{
// Records what the shell would be asked to start, and starts nothing.
class RecordingLauncher : public SShellLauncher
{
public:
    RecordingLauncher() : m_previous(SDisk::SetShellLauncher(this)) {}
    ~RecordingLauncher() override { SDisk::SetShellLauncher(m_previous); }

    bool ExecuteEx(SHELLEXECUTEINFOA* info) override
    {
        started.push_back(info->lpFile ? info->lpFile : "");
        return true;
    }

    std::vector<std::string> started;

private:
    SShellLauncher* m_previous;
};
} // namespace

TEST(SNetworkMessages, UpdateCheckAsksAndTellsThroughTheSystemBox)
{
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    TestHttpReply newer;
    newer.body = "OK\r\n1.0.4.0\r\n3735928559\r\nhttp://updates.example/melvora.bin\r\n";
    server.SetReply("/check.php", newer);
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::GetClosedPort()) + "/check.php";
    const char* question = "Would you like to download and install the latest updates?";

    struct Case
    {
        const char* name;
        bool reachable;
        int press;        // the button the test presses
        const char* text; // what the box says
        bool result;      // what the check returns
        size_t started;   // updater starts asked of the shell
    };
    const Case cases[] = {
        {"refused", false, IDOK, "Connection failed.", false, 0},
        {"declined", true, IDNO, question, false, 0},
        {"accepted", true, IDYES, question, true, 1},
    };
    for (const Case& c : cases)
    {
        RecordingLauncher launcher;
        SNetwork network;
        const std::string url = c.reachable ? server.GetUrl("/check.php") : refused;
        bool result = !c.result;
        std::string said;
        real_dialog::Outcome outcome = real_dialog::RunAndAnswer(
            [&](HWND owner) { result = network.CheckForUpdates(owner, url.c_str(), "1.0.3.0", false, true); },
            [&](HWND box) {
                // The box's message is its text control, of the id 0xFFFF.
                said = real_dialog::TextOf(GetDlgItem(box, 0xFFFF));
                if (GetDlgItem(box, c.press))
                    real_dialog::Press(box, c.press);
                else
                    real_dialog::Press(box, IDCANCEL);
            });
        EXPECT_TRUE(outcome.returned) << c.name << ": the box never appeared or never closed";
        ASSERT_EQ(1u, outcome.texts.size()) << c.name;
        EXPECT_EQ("Check for Updates", outcome.texts[0]) << c.name;
        EXPECT_EQ(outcome.owner, outcome.owners[0]) << c.name;
        EXPECT_EQ(c.text, said) << c.name;
        EXPECT_EQ(c.result, result) << c.name;
        EXPECT_EQ(c.started, launcher.started.size()) << c.name;
    }
}
