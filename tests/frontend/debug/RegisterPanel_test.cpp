// The register panel on a real processor: typed values reach the registers
// when a field loses the focus, the processor's posts update the fields,
// flags and counters, and flag clicks change SR under one hold of the lock.
#include "engine/ListenerMSP430.h"
#include "engine/MSP430.h"
#include "frontend/debug/DlgRegisters.h"
#include "frontend/debug/EditRegister.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/WindowMessages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

namespace {

class RegisterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<CDlgRegisters>(&cpu);
        panel->show();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }

    CEditRegister* Edit(const char* name) const {
        auto* edit = panel->findChild<CEditRegister*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    template <class Widget> Widget* Child(const char* name) const {
        auto* widget = panel->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Delivers what the panel's listener posted.
    static void DeliverPosts() { QCoreApplication::processEvents(); }

    CMSP430 cpu;
    std::unique_ptr<CDlgRegisters> panel; // goes before the processor
};

// Sees, while SR's event is raised, whether the lock is held from outside
// the processor's own write of SR.
class LockProbe final : public CListenerMSP430 {
public:
    explicit LockProbe(CMSP430& cpu) : m_cpu(cpu) {}
    void OnCountersChanged(MSP430Counter, MSP430Counter) override {}
    void OnMemoryChanged(uint16_t, uint16_t, bool) override {}
    void OnMemoryUsed(uint32_t, uint16_t) override {}
    void OnReserved(uint32_t) override {}
    void OnRegisterChanged(uint16_t index, uint16_t) override {
        if (index != 2)
            return;
        auto& lock = m_cpu.GetLock();
        lock.unlock(); // the hold of the write itself
        heldAround = lock.IsHeldByCaller();
        lock.lock();
        ++srEvents;
    }
    bool heldAround = false;
    int srEvents = 0;

private:
    CMSP430& m_cpu;
};

} // namespace

TEST_F(RegisterPanelTest, TypedDigitsReachTheRegisterWhenTheFieldIsLeft) {
    CEditRegister* r5 = Edit("editR5");
    r5->setFocus();
    r5->selectAll();
    QTest::keyClicks(r5, "12g4");
    EXPECT_EQ(r5->text(), "124");
    EXPECT_EQ(cpu.GetRegister(5), 0);
    // Leaving the field by clicking another one commits it.
    QTest::mouseClick(Edit("editR6"), Qt::LeftButton);
    EXPECT_EQ(cpu.GetRegister(5), 0x0124);
    EXPECT_EQ(r5->text(), "0124");

    CEditRegister* r6 = Edit("editR6");
    r6->selectAll();
    QTest::keyClicks(r6, "beef");
    EXPECT_EQ(r6->text(), "BEEF");
    // A click on the panel's background takes the focus away too.
    QTest::mouseClick(panel.get(), Qt::LeftButton, {},
                      QPoint(panel->width() - 2, panel->height() - 2));
    EXPECT_EQ(cpu.GetRegister(6), 0xBEEF);

    // An emptied field is not committed and keeps its text.
    CEditRegister* r7 = Edit("editR7");
    cpu.SetRegister(7, 0x7777);
    r7->Refresh();
    r7->setFocus();
    r7->selectAll();
    QTest::keyClick(r7, Qt::Key_Backspace);
    QTest::keyClick(r7, Qt::Key_Return);
    EXPECT_EQ(cpu.GetRegister(7), 0x7777);
    EXPECT_EQ(r7->text(), "");
}

TEST_F(RegisterPanelTest, EnterWritesTheFieldAndEscapeLeavesThePanelAsItIs) {
    CEditRegister* pc = Edit("editPC");
    pc->setFocus();
    pc->selectAll();
    QTest::keyClicks(pc, "f000");
    QTest::keyClick(pc, Qt::Key_Return);
    EXPECT_EQ(cpu.GetPC(), 0xF000);
    EXPECT_FALSE(pc->hasFocus());
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(pc->text(), "F000");
}

TEST_F(RegisterPanelTest, ThePanelFollowsTheProcessorsPostsFromAnyThread) {
    cpu.SetRegister(5, 0x1234);
    EXPECT_EQ(Edit("editR5")->text(), "0000"); // posted, not yet delivered
    DeliverPosts();
    EXPECT_EQ(Edit("editR5")->text(), "1234");

    std::thread runner([this] {
        cpu.SetRegister(15, 0xBEEF);
        cpu.SetRegister(3, 0x3333); // R3 has no field
        cpu.SetSR(CMSP430::kFlagC | CMSP430::kFlagN | CMSP430::kFlagV);
    });
    runner.join();
    DeliverPosts();
    EXPECT_EQ(Edit("editR15")->text(), "BEEF");
    EXPECT_EQ(Edit("editSR")->text(), "0105");
    EXPECT_TRUE(Child<QCheckBox>("checkC")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("checkN")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("checkV")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("checkZ")->isChecked());

    // An index the panel does not show changes nothing.
    EXPECT_EQ(SendWindowMessage(panel.get(), msg::WM_REGISTER_CHANGED, 16, 0), 0);
    EXPECT_EQ(SendWindowMessage(panel.get(), msg::WM_REGISTER_CHANGED, 3, 0), 0);

    // A panel taken off the processor hears no more.
    panel->Detach();
    cpu.SetRegister(5, 0x5555);
    DeliverPosts();
    EXPECT_EQ(Edit("editR5")->text(), "1234");
}

TEST_F(RegisterPanelTest, CountersShowAbsoluteAndRelativeCountsUnsigned) {
    auto* absolute = Child<QLabel>("staticAbsolute");
    auto* relative = Child<QLabel>("staticRelative");
    EXPECT_EQ(absolute->text(), "        0c,       0i");

    SendWindowMessage(panel.get(), msg::WM_COUNTERS_CHANGED, 400, 80);
    QTest::mouseClick(relative, Qt::LeftButton); // the base
    EXPECT_EQ(relative->text(), "        0c,       0i");
    SendWindowMessage(panel.get(), msg::WM_COUNTERS_CHANGED, 1000, 200);
    EXPECT_EQ(absolute->text(), "     1000c,     200i");
    EXPECT_EQ(relative->text(), "      600c,     120i");

    // A reset brings the count down: the base goes, relative equals absolute.
    cpu.Reset();
    DeliverPosts();
    EXPECT_EQ(absolute->text(), "        3c,       0i");
    EXPECT_EQ(relative->text(), absolute->text());

    SendWindowMessage(panel.get(), msg::WM_COUNTERS_CHANGED, 3000000000u, 2500000000u);
    EXPECT_EQ(absolute->text(), "3000000000c, 2500000000i");
}

TEST_F(RegisterPanelTest, CountersBeyond32BitsShowWholeAndKeepTheirBase) {
    auto* absolute = Child<QLabel>("staticAbsolute");
    auto* relative = Child<QLabel>("staticRelative");
    const auto post = [this](MSP430Counter cycles, MSP430Counter instructions) {
        SendWindowMessage(panel.get(), msg::WM_COUNTERS_CHANGED, cycles,
                          static_cast<int64_t>(instructions));
    };
    post(4000000000u, 3000000000u);
    QTest::mouseClick(relative, Qt::LeftButton);
    // Past 2^32 the counts go on growing: no wrap, the base stays.
    post(9000000000u, 7300000000u);
    EXPECT_EQ(absolute->text(), "9000000000c, 7300000000i");
    EXPECT_EQ(relative->text(), "5000000000c, 4300000000i");

    // Counts that did not go down are no reset: an instruction that failed
    // took no cycles, a run stopped at once re-announces the same counts.
    post(9000000000u, 7300000001u);
    post(9000000000u, 7300000001u);
    EXPECT_EQ(relative->text(), "5000000000c, 4300000001i");

    // A reset brings them down; one right after another leaves them at 3 and 0.
    post(3, 0);
    EXPECT_EQ(relative->text(), absolute->text());
    QTest::mouseClick(relative, Qt::LeftButton);
    EXPECT_EQ(relative->text(), "        0c,       0i");
    post(3, 0);
    EXPECT_EQ(relative->text(), "        3c,       0i");

    // The fields hold the widest counts whole; a framed label starts its
    // text half an "x" in.
    const MSP430Counter widest = std::numeric_limits<MSP430Counter>::max();
    post(widest, widest);
    EXPECT_EQ(absolute->text(), "18446744073709551615c, 18446744073709551615i");
    const QFontMetrics metrics = absolute->fontMetrics();
    const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    const int textWidth = metrics.horizontalAdvance(absolute->text());
    for (QLabel* field : {absolute, relative}) {
        EXPECT_GE(field->contentsRect().width(), indent + textWidth)
            << field->objectName().toStdString();
        EXPECT_LE(field->geometry().right(), panel->width());
    }
    // Drawn whole: the last character ("i") has ink inside the frame.
    const QImage image = absolute->grab().toImage();
    const QRect inside = absolute->contentsRect();
    const int textRight = inside.left() + indent + textWidth;
    int inkAtEnd = 0;
    for (int x = textRight - metrics.horizontalAdvance(QLatin1Char('i')); x < textRight; ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (x < inside.right() && image.pixelColor(x, y).lightness() < 100)
                ++inkAtEnd;
    EXPECT_GT(inkAtEnd, 0);
}

TEST_F(RegisterPanelTest, AFlagClickChangesSRUnderOneHoldOfTheProcessorLock) {
    auto* probe = static_cast<LockProbe*>(cpu.AddListener(std::make_unique<LockProbe>(cpu)));
    auto* carry = Child<QCheckBox>("checkC");
    QTest::mouseClick(carry, Qt::LeftButton);
    EXPECT_TRUE(cpu.GetC());
    EXPECT_EQ(probe->srEvents, 1);
    EXPECT_TRUE(probe->heldAround);
    DeliverPosts();
    EXPECT_EQ(Edit("editSR")->text(), "0001");
    EXPECT_TRUE(carry->isChecked());

    probe->heldAround = false;
    QTest::mouseClick(Child<QCheckBox>("checkZ"), Qt::LeftButton);
    QTest::mouseClick(carry, Qt::LeftButton);
    EXPECT_FALSE(cpu.GetC());
    EXPECT_TRUE(cpu.GetZ());
    EXPECT_EQ(probe->srEvents, 3);
    EXPECT_TRUE(probe->heldAround);
    DeliverPosts();
    EXPECT_EQ(Edit("editSR")->text(), "0002");
}

TEST_F(RegisterPanelTest, TheProgramCounterStandsOutBlackOnYellow) {
    cpu.SetPC(0x1234);
    DeliverPosts();
    const QImage image = panel->grab().toImage();
    const auto pixelInside = [&](QWidget* widget) {
        const QRect box = widget->geometry();
        return image.pixelColor(box.right() - 3, box.center().y());
    };
    EXPECT_EQ(pixelInside(Edit("editPC")), QColor(255, 255, 0));
    EXPECT_NE(pixelInside(Edit("editR4")), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(1, image.height() - 2), QColor(196, 196, 196));
    // The digits are drawn in black on the yellow field.
    const QRect box = Edit("editPC")->geometry();
    int dark = 0;
    for (int y = box.top() + 2; y < box.bottom() - 2; ++y)
        for (int x = box.left() + 2; x < box.right() - 2; ++x)
            if (image.pixelColor(x, y).lightness() < 60)
                ++dark;
    EXPECT_GT(dark, 10);
}
