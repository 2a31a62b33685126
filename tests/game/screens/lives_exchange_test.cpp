// The lives exchange: choosing friends, accepting lives up to the full count, sending lives.
#include "ScreenTest.h"

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "dialogs/CNALivesDlg.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/widgets/TableViewCell.h"

namespace {

// Opens the lives dialog on three made-up friends and checks the granted lives, the row selection
// and the ids written for sending. The friends are put straight into the shared data, which the
// dialog works from, so that has to happen before it is created. Accepting is tested without a
// server: the helper hands a finished result to the dialog's own callback. The message shown to
// the player is then read from the scene.
BKDataLifeMessage friendNamed(uint32_t uid, const char* nick) {
    BKDataLifeMessage message;
    message.uid = uid;
    message.nick = nick;
    return message;
}

class LivesExchangeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
    }
    void TearDown() override {
        // The messages sit in shared data and would still be there for the next test.
        BKDataShare::shareData()->clearLifeMessages();
        ScreenTest::TearDown();
    }
    CNALivesDlg* open(bool accept) {
        engine::RefPtr<BKDataRcvLifeAsk> receives =
            engine::RefPtr<BKDataRcvLifeAsk>::adopt(new BKDataRcvLifeAsk());
        engine::RefPtr<BKDataRcvLifeAsk> requests =
            engine::RefPtr<BKDataRcvLifeAsk>::adopt(new BKDataRcvLifeAsk());
        // A reference, so the assignment fills the chosen record itself; the other list stays
        // empty.
        auto& rows = accept ? receives->friends : requests->friends;
        rows = {friendNamed(12, "Ann"), friendNamed(34, "Bo"), friendNamed(56, "Cy")};
        BKDataShare::shareData()->setLifeMessagesForTests(*receives, *requests);
        CNALivesDlg* dialog = CNALivesDlg::create();
        SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
        // Gives the queue time to put the dialog on screen.
        driver_->runFrames(20);
        return dialog;
    }
    void accepted(CNALivesDlg* dialog, uint32_t success) {
        engine::RefPtr<BKDataRcvLifeConfirms> result =
            engine::RefPtr<BKDataRcvLifeConfirms>::adopt(new BKDataRcvLifeConfirms());
        // Status 1 marks the answer as successful; success is the number of lives confirmed.
        result->status = 1;
        result->success = success;
        dialog->confirmLifeDidFinish(*result, nullptr);
        driver_->runFrames(3);
    }
    std::string message() const {
        // Looks two levels down because the queue wraps each dialog in a layer of its own. Without
        // an open message the result is empty.
        for (engine::Node* child : scene_->getChildren()) {
            for (engine::Node* inner : child->getChildren()) {
                if (auto* dialog = dynamic_cast<CNDlgLayer*>(inner))
                    return dialog->getTextLabel()->getString();
            }
        }
        return "";
    }
};

TEST_F(LivesExchangeTest, AcceptedLivesFillUpToTheFullCount) {
    // Ten is the full count. With 8 lives and 3 accepted only 2 fit, so the count stops at 10 and
    // the message says 2. A player already at 11 keeps them and is not cut back to 10.
    struct Case {
        uint32_t lives, success, expected;
        const char* message;
    };
    // The message tells what was granted: none at all when lives were full already.
    for (Case c : {Case{5, 3, 8, "You have got 3 lives"}, Case{8, 3, 10, "You have got 2 lives"},
                   Case{10, 1, 10, "Lives are full"}, Case{11, 2, 11, "Lives are full"}}) {
        BKDataGame::shareGame()->lives = c.lives;
        CNALivesDlg* dialog = open(true);
        accepted(dialog, c.success);
        EXPECT_EQ(BKDataGame::shareGame()->lives, c.expected) << c.lives;
        EXPECT_EQ(message(), c.message);
        EXPECT_TRUE(BKDataShare::shareData()->getLifeReceives().friends.empty());
        // The next case opens its dialog in the same scene, and message() returns the first one it
        // finds, so the old message must be gone.
        SHUI::SHDialogQueue::shareQueue()->resetForTests();
        scene_->removeAllChildren();
    }
}

TEST_F(LivesExchangeTest, DeselectingEveryRowDisablesSendingAndOneRowEnablesIt) {
    CNALivesDlg* dialog = open(false);
    CNLiveTableLayer* table = dialog->getFriendTable();
    ASSERT_EQ(table->rowCount(), 3u);
    EXPECT_FALSE(table->isAcceptMode());
    // The rows start out selected, so one touch on each deselects them all.
    for (unsigned i = 0; i < 3; ++i)
        table->tableCellTouched(table->getTable(), table->getTable()->cellAtIndex(i));
    EXPECT_EQ(table->getSelectedCount(), 0);
    EXPECT_FALSE(dialog->getSendButton()->isEnabled());
    table->tableCellTouched(table->getTable(), table->getTable()->cellAtIndex(1));
    EXPECT_TRUE(dialog->getSendButton()->isEnabled());
    // Row 1 is the second friend, whose id is 34.
    EXPECT_EQ(table->selectedUserIds(), std::vector<uint32_t>{34});
}

TEST_F(LivesExchangeTest, SendingWritesTheChosenIdsAsAJsonArray) {
    CNALivesDlg* dialog = open(false);
    // No row was touched, so all three friends are still chosen. The ids keep the order of the
    // rows, and the written text ends with a newline.
    dialog->Send(nullptr);
    EXPECT_EQ(dialog->getAskRecord().fuids, "[12,34,56]\n");
}

}  // namespace
