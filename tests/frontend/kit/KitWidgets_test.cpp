// The kit's widgets on their own: the hexadecimal edit and the progress bar's
// place in the message pane.
#include "frontend/kit/EditHex.h"
#include "frontend/kit/ProgressBar.h"

#include <QRect>

#include <gtest/gtest.h>

#include <cstdint>

TEST(EditHex, ReadsAndWritesItsDigitsAndTakesOnlyHexadecimal) {
    CEditHex edit;
    EXPECT_EQ(edit.GetDigits(), 8);
    edit.SetValue(0xDEADBEEF);
    EXPECT_EQ(edit.text(), "DEADBEEF");
    edit.SetDigits(4);
    edit.SetValue(0x1A);
    EXPECT_EQ(edit.text(), "001A");
    uint32_t value = 99;
    EXPECT_TRUE(edit.GetValue(value));
    EXPECT_EQ(value, 0x1Au);
    edit.setText("");
    EXPECT_FALSE(edit.GetValue(value));
    EXPECT_EQ(value, 0u);
    // Pasted or inserted text that is not all digits is refused whole.
    edit.setText("12");
    edit.insert("3g");
    EXPECT_EQ(edit.text(), "12");
    edit.insert("ab");
    EXPECT_EQ(edit.text(), "12ab"); // no upper case unless asked
}

TEST(ProgressBar, ItFillsItsShareOfTheMessagePaneAfterTheMessage) {
    // 300 pixels of pane, a 50 pixel message and two 4 pixel spaces.
    const QRect place = CProgressBar::PlaceInPane(QRect(0, 0, 300, 20), 50, 8, 40);
    EXPECT_EQ(place.left(), 58);
    EXPECT_EQ(place.right(), 58 + (299 - 58) * 40 / 100);
    EXPECT_EQ(place.top(), 2);
    EXPECT_EQ(place.bottom(), 19 - 2);
    EXPECT_EQ(CProgressBar::PlaceInPane(QRect(0, 0, 30, 20), 50, 8, 40).width(), 1);

    CProgressBar orphan; // no frame yet: nothing happens
    EXPECT_EQ(orphan.SetPos(5), 0);
}
