/*
 * Tests that the language write-back changes only the language flag and the common section's
 * calculator keys of "lang.ini" and leaves the rest of the file in place. Each test writes or
 * builds a document, loads it with IniDocument, and hands it to SaveLangWriteBack or
 * LangWriteBack. It then checks the raw bytes or a reread document. A missing file is created by
 * the save, while a document whose load reported Failed is never written over its file.
 */
#include "core/ini_document.h"
#include "app/lang_write_back.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns a marker text instead of failing when the file cannot be opened, so a byte comparison
// still fails with readable output.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// An ASSERT inside a void helper only returns from the helper; the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Fills every calculator field with "v" and its one-based number, so field 0 holds "v1" and field
// 18 holds "v19".
CalculatorTexts Calculator()
{
    CalculatorTexts t;
    for (int i = 0; i < kCalculatorFieldCount; ++i)
        t[static_cast<size_t>(i)] = QStringLiteral("v%1").arg(i + 1);
    return t;
}

} // namespace

TEST(LangWriteBack, WritesLanguageAndCalculatorAndKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("lang.ini");
    // The file starts with three marker bytes, uses CRLF endings, and spells the section "Common"
    // and the key "LANG" in upper case. The save must therefore match names case-insensitively and
    // keep the layout around the changed values.
    WriteAll(path, "\xEF\xBB\xBF; texts\r\n[Common]\r\nLANG=1\r\ncacl9=3.3V\r\nengTitle=Bench\r\n\r\n"
                   "[AIRPLANE_V2]\r\nname=Glider\r\ncacl1=model keys are not touched\r\n");
    const IniDocument current = IniDocument::FromFile(path);
    ASSERT_EQ(current.GetLoadResult(), IniDocument::LoadResult::Loaded);

    CalculatorTexts calc = Calculator();
    // Field 8 is written as key cacl9, and its line break comes back as a space.
    calc[8] = QStringLiteral("4.2V\nmore"); // a pasted line break must stay on the line
    ASSERT_TRUE(SaveLangWriteBack(current, path, false, calc));

    const QByteArray saved = ReadAll(path);
    // The saved file drops the three leading bytes but keeps the comment, the CRLF endings, the
    // key spellings and the order. Only LANG's value changes, from 1 to 0.
    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(saved.startsWith("; texts\r\n[Common]\r\nLANG=0\r\ncacl9=4.2V more\r\nengTitle=Bench\r\n"));
    EXPECT_TRUE(saved.contains("[AIRPLANE_V2]\r\nname=Glider\r\ncacl1=model keys are not touched\r\n"));

    const IniDocument reread = IniDocument::FromFile(path);
    // Common had no cacl1 line, so it is added there with "v1", while the model section's own
    // cacl1 stays as it was.
    EXPECT_EQ(reread.ReadString("common", "cacl1", ""), "v1");
    EXPECT_EQ(reread.ReadString("common", "cacl19", ""), "v19");
    EXPECT_EQ(reread.ReadString("AIRPLANE_V2", "cacl1", ""), "model keys are not touched");
    EXPECT_FALSE(reread.ReadBool("common", "lang", true));
}

TEST(LangWriteBack, CalculatorOnlyWhenLoaded)
{
    const IniDocument current = IniDocument::FromText("[common]\ncacl1=2500\n");
    // With nullopt for the calculator only lang is written: the existing cacl1 keeps 2500 and no
    // other calculator key appears.
    const IniDocument out = LangWriteBack(current, true, std::nullopt);
    EXPECT_EQ(out.ReadString("common", "lang", ""), "1");
    EXPECT_EQ(out.ReadString("common", "cacl1", ""), "2500");
    EXPECT_FALSE(out.HasKey("common", "cacl2"));
}

TEST(LangWriteBack, MissingFileIsCreatedAFailedLoadIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("lang.ini");
    const IniDocument missing = IniDocument::FromFile(path);
    ASSERT_EQ(missing.GetLoadResult(), IniDocument::LoadResult::Missing);
    // A Missing load still saves, so the file is created and reads back as Chinese.
    ASSERT_TRUE(SaveLangWriteBack(missing, path, true, Calculator()));
    EXPECT_TRUE(IniDocument::FromFile(path).ReadBool("common", "lang", false));

    // Bytes that are not valid UTF-8 make the load report Failed; the save must then refuse and
    // leave the file exactly as it was.
    const QByteArray broken("[common]\nlang=1\nengTitle=\xFF\xFE broken\n");
    WriteAll(path, broken);
    const IniDocument failed = IniDocument::FromFile(path);
    ASSERT_EQ(failed.GetLoadResult(), IniDocument::LoadResult::Failed);
    EXPECT_FALSE(SaveLangWriteBack(failed, path, false, Calculator()));
    EXPECT_EQ(ReadAll(path), broken);
}
