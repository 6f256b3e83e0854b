// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/inidocument.h"

#include <gtest/gtest.h>

namespace {

struct EditCase {
    const char* name;
    std::string before;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    std::string after;
};

void PrintTo(const EditCase& row, std::ostream* out) {
    *out << row.name;
}

class IniDocumentEdit : public testing::TestWithParam<EditCase> {};

TEST_P(IniDocumentEdit, ChangesOnlyWhatItMust) {
    const EditCase& row = GetParam();
    IniDocument document = IniDocument::parse(row.before);
    ASSERT_EQ(document.serialise(), row.before) << "parsing alone must change nothing";
    document.setValue(row.section, row.key, row.value);
    EXPECT_EQ(document.serialise(), row.after);
    EXPECT_EQ(document.value(row.section, row.key), row.value);
    const IniDocument reread = IniDocument::parse(document.serialise());
    EXPECT_EQ(reread.value(row.section, row.key), row.value);
    // Whatever else the text held reads as before.
    const IniDocument original = IniDocument::parse(row.before);
    EXPECT_EQ(reread.value("Tolvane", "Wav File"), row.section == "Tolvane" && row.key == "Wav File"
                                                       ? std::optional(row.value)
                                                       : original.value("Tolvane", "Wav File"));
}

const std::string HandEdited = "; Tolvane settings, edited by hand\r\n"
                               "[Other]\r\n"
                               "Time=11:11\r\n"
                               "\r\n"
                               "[Tolvane]\r\n"
                               "# the alarm\r\n"
                               "Time=06:00\r\n"
                               "\r\n"
                               "[Last]\r\n"
                               "x=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, IniDocumentEdit,
    testing::Values(
        // The first write on a new store makes the whole file.
        EditCase{"EmptyTextGetsSectionAndKey", "", "Tolvane", "Time", "07:30",
                 "[Tolvane]\nTime=07:30\n"},
        // The common case: only the value changes, in place.
        EditCase{"ReplacesValueOnly", "[Tolvane]\nTime=06:00\nAM/PM=AM\n", "Tolvane", "Time",
                 "07:30", "[Tolvane]\nTime=07:30\nAM/PM=AM\n"},
        // A hand-edited CRLF file keeps comments, blank lines, other sections and its endings.
        EditCase{"KeepsHandEditedLines", HandEdited, "Tolvane", "Time", "07:30",
                 "; Tolvane settings, edited by hand\r\n[Other]\r\nTime=11:11\r\n\r\n"
                 "[Tolvane]\r\n# the alarm\r\nTime=07:30\r\n\r\n[Last]\r\nx=1\r\n"},
        // A new key goes after the last key of its section, before the blank line that ends it,
        // and takes the file's CRLF endings.
        EditCase{"AddsKeyAtEndOfSection", HandEdited, "Tolvane", "AM/PM", "AM",
                 "; Tolvane settings, edited by hand\r\n[Other]\r\nTime=11:11\r\n\r\n"
                 "[Tolvane]\r\n# the alarm\r\nTime=06:00\r\nAM/PM=AM\r\n\r\n[Last]\r\nx=1\r\n"},
        // A new key in a section with no keys yet goes right under its header.
        EditCase{"AddsKeyUnderBareHeader", "[Tolvane]\n\n[Next]\n", "Tolvane", "Time", "07:30",
                 "[Tolvane]\nTime=07:30\n\n[Next]\n"},
        // A missing section is added at the end, set off by a blank line.
        EditCase{"AddsSectionAfterOthers", "[Other]\nx=1\n", "Tolvane", "Wav File", "/a.wav",
                 "[Other]\nx=1\n\n[Tolvane]\nWav File=/a.wav\n"},
        // A file whose last line has no line end gets one before anything is added.
        EditCase{"NoFinalLineEnd", "[Tolvane]\nTime=06:00", "Tolvane", "AM/PM", "PM",
                 "[Tolvane]\nTime=06:00\nAM/PM=PM\n"},
        // A CR ending the last line is part of its value and must not become a line end.
        EditCase{"LoneCarriageReturnAtEndStays", "[Tolvane]\nWav File=a\r", "Tolvane", "Time",
                 "07:30", "[Tolvane]\nWav File=a\r\r\nTime=07:30\n"},
        // Replacing the value of a last line without line end adds none.
        EditCase{"ReplacesInLastLineWithoutEnd", "[Tolvane]\nTime=06:00", "Tolvane", "Time",
                 "07:30", "[Tolvane]\nTime=07:30"},
        // The first occurrence of a repeated key is the one read, so it is the one changed.
        EditCase{"RepeatedKeyChangesFirst", "[Tolvane]\nTime=1\nTime=2\n", "Tolvane", "Time", "3",
                 "[Tolvane]\nTime=3\nTime=2\n"},
        // A key missing from a repeated section goes into its first occurrence.
        EditCase{"RepeatedSectionGetsKeyInFirst", "[Tolvane]\na=1\n[B]\n[Tolvane]\nb=2\n",
                 "Tolvane", "c", "3", "[Tolvane]\na=1\nc=3\n[B]\n[Tolvane]\nb=2\n"},
        // A key found in a later occurrence of its section is changed where it is.
        EditCase{"RepeatedSectionKeyInSecond", "[Tolvane]\na=1\n[Tolvane]\nb=2\n", "Tolvane", "b",
                 "5", "[Tolvane]\na=1\n[Tolvane]\nb=5\n"},
        // Blanks a person put before "=" stay; the value is everything after "=".
        EditCase{"KeepsKeyAsWritten", "[Tolvane]\n  Time = 06:00\n", "Tolvane", "Time", "07:30",
                 "[Tolvane]\n  Time =07:30\n"},
        // The byte order mark stays in front of the first line.
        EditCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[Tolvane]\nTime=1\n", "Tolvane", "Time", "2",
                 "\xEF\xBB\xBF[Tolvane]\nTime=2\n"},
        // An empty value is stored under its key, which stays.
        EditCase{"EmptyValueKeepsKey", "[Tolvane]\nWav File=/a.wav\n", "Tolvane", "Wav File", "",
                 "[Tolvane]\nWav File=\n"},
        // The empty time field is two blanks, ":", two blanks, kept as they are.
        EditCase{"BlankTimeKeepsBlanks", "", "Tolvane", "Time", "  :  ", "[Tolvane]\nTime=  :  \n"},
        // A key with the same name in another section is not the one changed.
        EditCase{"OtherSectionUntouched", "[Other]\nTime=11:11\n", "Tolvane", "Time", "07:30",
                 "[Other]\nTime=11:11\n\n[Tolvane]\nTime=07:30\n"},
        // Keys before any section belong to none and are not taken for the section's.
        EditCase{"KeyBeforeSections", "Time=1\n", "Tolvane", "Time", "2",
                 "Time=1\n\n[Tolvane]\nTime=2\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

struct NameCase {
    const char* name;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    bool storable;
};

void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.name;
}

class IniDocumentStorable : public testing::TestWithParam<NameCase> {};

TEST_P(IniDocumentStorable, RefusesWhatWouldNotReadBack) {
    const NameCase& row = GetParam();
    EXPECT_EQ(IniDocument::unstorableReason(row.section, row.key, row.value).empty(), row.storable);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Rows, IniDocumentStorable,
    testing::Values(
        // The program's own names and values.
        NameCase{"ProgramNames", "Tolvane", "Wav File", "/home/a b/c=d;e#f[g].wav", true},
        NameCase{"AmPmKey", "Tolvane", "AM/PM", "AM", true},
        NameCase{"BlankValue", "Tolvane", "Time", "  :  ", true},
        // A line break would end the line early and put the rest on a line of its own.
        NameCase{"LineFeedInValue", "Tolvane", "Wav File", "/a\n[Evil]", false},
        NameCase{"CarriageReturnInValue", "Tolvane", "Wav File", "/a\r", false},
        NameCase{"NulInValue", "Tolvane", "Wav File", "/a\0b"sv, false},
        NameCase{"LineFeedInKey", "Tolvane", "Wav\nFile", "x", false},
        NameCase{"LineFeedInSection", "Tol\nvane", "Time", "x", false},
        // Names the reader would take for something else, or read back differently.
        NameCase{"EqualsInKey", "Tolvane", "a=b", "x", false},
        NameCase{"KeyLooksLikeComment", "Tolvane", ";Time", "x", false},
        NameCase{"KeyLooksLikeHashComment", "Tolvane", "#Time", "x", false},
        NameCase{"KeyLooksLikeSection", "Tolvane", "[Time", "x", false},
        NameCase{"BlankAroundKey", "Tolvane", "Time ", "x", false},
        NameCase{"BracketInSection", "Tol]vane", "Time", "x", false},
        NameCase{"BlankAroundSection", " Tolvane", "Time", "x", false}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

} // namespace
