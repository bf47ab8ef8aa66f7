/*
 * Checks Ansi's mapping between QString and single Windows-1252 bytes. encode fails for text
 * containing any character without a byte, every byte decodes and re-encodes unchanged, and
 * toUpper maps one character to one character, so the length never changes.
 */
#include "platform/Ansi.h"

#include <gtest/gtest.h>

TEST(Ansi, EncodesWindows1252AndRefusesTheRest)
{
    EXPECT_EQ(Ansi::encode(QStringLiteral(":SN?")), QByteArray(":SN?"));
    EXPECT_EQ(Ansi::encode(QString(QChar(0x20AC))), QByteArray("\x80"));
    EXPECT_EQ(Ansi::encode(QString(QChar(0x00E9))), QByteArray("\xE9"));
    EXPECT_FALSE(Ansi::encode(QString(QChar(0x0100)))); // Latin Extended-A has no byte
    // A single character with no byte fails the whole string.
    EXPECT_FALSE(Ansi::encode(QStringLiteral("ab") + QChar(0x4E2D)));
}

TEST(Ansi, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(Ansi::encode(Ansi::decode(one)), one) << b;
    }
}

TEST(Ansi, UpperCaseKeepsTheLength)
{
    EXPECT_EQ(Ansi::toUpper(QStringLiteral("abc-xyz1")), QStringLiteral("ABC-XYZ1"));
    const QString sharpS = QStringLiteral("stra") + QChar(0x00DF) + QStringLiteral("e");
    // The sharp s stays as it is, because its usual capital form is two letters.
    EXPECT_EQ(Ansi::toUpper(sharpS), QStringLiteral("STRA") + QChar(0x00DF) + QStringLiteral("E"));
    EXPECT_EQ(Ansi::toUpper(QString(QChar(0x00E9))), QString(QChar(0x00C9)));
    // ÿ's capital lies outside Latin-1 but still has a Windows-1252 byte.
    EXPECT_EQ(Ansi::toUpper(QString(QChar(0x00FF))), QString(QChar(0x0178)));
    EXPECT_EQ(Ansi::toUpper(QString(QChar(0x0161))), QString(QChar(0x0160)));
    EXPECT_EQ(Ansi::toUpper(QString(QChar(0x00F7))), QString(QChar(0x00F7)));
}
