#pragma once
// Letters from RTF templates: the placeholders of a template in the texts folder filled with the
// data of a customer, broker, employer or insurer, written to "Temp.rtf" in the texts folder,
// which the caller then opens in the word processor.
//
// Two styles of placeholder:
// - quoted (RTFREPLACE): an upper-case word in straight double quotes, "NAMEN"; every
//   occurrence is replaced and the quotes go with it. The closing quote keeps "ANREDE" from
//   matching inside "ANREDETEXT".
// - framed (the others): the bare word with a frame of text characters around it, one before
//   and one or two after ([NAMEN]] or «ORT»,); each step replaces the first occurrence only,
//   so a word that stands twice needs two steps, and a template puts a shorter word before a
//   longer one that contains it ("ANREDE" before "ANREDETEXT").
//
// The words are found in the text of the document, not in its RTF source: a placeholder that a
// word processor split with formatting, or wrote with escapes, is still found, and the
// formatting inside it is kept. Values are UTF-8 and are escaped for RTF (backslash, braces,
// characters beyond ASCII in the code page of the text around them), so a value never changes
// the structure of the letter. A placeholder the template lacks changes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {
class Window;
}

namespace documents {

// The salutation line of a letter: "Sehr geehrter Herr Dr. Müller" and so on; empty for a
// salutation word it does not know. Title and surname lose their trailing blanks.
std::string ANREDETEXT(std::string_view anrede, std::string_view titel, std::string_view nname);

// --- the fill-in on RTF text (no files) ---------------------------------------------------------

struct QuotedValue {
    std::string word;   // NAMEN
    std::string value;  // UTF-8
};
// Every "WORD" of each value in turn, in the given order.
std::string fillQuoted(const std::string& rtf, const std::vector<QuotedValue>& values);

struct FramedStep {
    std::string word;
    std::string value;  // UTF-8
    int after = 2;      // frame characters after the word
    int before = 1;     // frame characters before it
};
// The first occurrence of each step's word in turn.
std::string fillFramed(std::string rtf, const std::vector<FramedStep>& steps);

// The letter with the text block in place of "VORLAGE" (all occurrences): the block's fonts are
// added to the letter's font table under new numbers, the block's body (what follows its
// header, without the document's closing brace) goes in as one group. What works on a whole
// document stays inside the block: its text is recoded for the letter's code page (its own
// \ansicpg, \pc, \mac go), and binary data (\binN) that runs past its end is left out, so the
// letter around it reads as before. A block that is not RTF goes in as plain text; an empty
// block removes the placeholder; a letter without the placeholder stays as it is.
std::string mergeTextBlock(std::string letter, std::string_view block);

// --- the fill-ins of the letters --------------------------------------------------------------
// The path of a filled letter, nothing when it could not be written.
using FilledLetter = std::optional<std::string>;

// Each reads the template from the texts folder (value-store key PATHTEXTE) and writes the
// filled letter into a file of its own in the user's private letter folder (lettersFolder), so
// that two windows or workstations never write into each other's letter; it answers the file's
// path. A template the folder lacks is first written there from the program's own
// templates of the same name (Brief1.rtf, Brief1GF.rtf, BProtok1.rtf, BriefB.rtf, BMakler.rtf,
// BMaklerQ.rtf, BGes_VS.rtf, BGes_Ber.rtf, BGes_HV.rtf), so that a new installation writes
// letters at once; a template the user changed is never replaced. A template that is still
// missing, or a failed write, answers nothing and writes nothing. A template or text block that
// ends before its last group is closed (a file cut short) is told in a box on the caller by its
// file name; the letter is written as far as the template goes. Tables
// are read from the program folder (key PATH).

// The addressee's names and address as the letters place them ("NAMEN", "STRASSE", "ORT").
struct LetterAddress {
    std::string titel;
    std::string vname;
    std::string nname;
    std::string strasse;
    std::string land;
    std::string plz;
    std::string ort;
};

struct GeneralLetter {
    std::string textBlock;     // full path of an RTF text block, or empty
    std::string templateName;  // "Brief1.rtf", "Brief1GF.rtf", "BProtok1.rtf"
    std::string customerNumber;
    std::string anrede;
    LetterAddress address;
    std::string vermittNr;          // the broker whose contact line the letter names
    std::string lizenznehmer;       // the firm line
    std::string geschaeftsfuehrer;  // the managing director; empty keeps the placeholder
};
// The general letter to a customer or broker and the protocol cover letter.
FilledLetter RTFREPLACE(gui::Window* caller, const GeneralLetter& letter);
// The contact line of the general letter for a broker number ("" when the broker is unknown or
// has no first telephone number).
std::string contactLine(const std::string& programFolder, const std::string& vermittNr);

struct MandateLetter {
    std::string templateName;  // "BMakler.rtf", "BMaklerQ.rtf"
    std::string anrede;        // not used
    LetterAddress address;
    std::string privatGewerblich;
    std::string national;
    std::string haftung;
    std::string haftungText;
};
// The broker mandate with the firm's letterhead from Steuer.dbf; the second form replaces the
// firm line 16 times instead of 15 and removes two characters after the first place line.
FilledLetter RTFREPLACEMAKLER(gui::Window* caller, const MandateLetter& letter);
FilledLetter RTFREPLACEMAKLER2(gui::Window* caller, const MandateLetter& letter);

struct EmployerLetterValues {
    std::string templateName;  // "BriefB.rtf"
    std::string anrede;        // the address line ("Herrn")
    std::string namen;
    std::string betrieb;
    std::string ansprechpartner;
    std::string strasse;
    std::string ort;
    std::string anredeText;
};
// The letter to a customer's employer; the caller builds every value.
FilledLetter RTFREPLACEBETRIEB(gui::Window* caller, const EmployerLetterValues& letter);

struct InsurerLetter {
    std::string templateName;  // "BGes_VS.rtf", "BGes_Ber.rtf", "BGes_HV.rtf"
    std::string feld1;         // first name line of the firm
    std::string feld2;
    std::string strasse;
    std::string ort;
    std::string anredeText;
};
// The letter to an insurer's office or account manager. Worked on the RTF text like the
// others, so the template keeps its formatting.
FilledLetter RTFREPLACEGESELL(gui::Window* caller, const InsurerLetter& letter);

// The user's private folder of filled letters (created when missing): "Briefe" in the user's
// cache folder. Letters older than a week are removed from it when the next one is written.
std::string lettersFolder();

}  // namespace documents
