// The word processor's menu with its keys, and its editor and format toolbars with their pictures.
#include "main/documents/childmenu.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace documents {

namespace {

constexpr gui::MenuRow kMenu[] = {
    {.level = 0, .id = 30804, .text = "&Datei", .command = "FILE"},
    {.id = cmd::Neu, .text = "&Neu", .command = "DATEINEU"},
    {.id = cmd::Oeffnen, .text = "&Öffnen", .command = "DATEIÖFFNEN"},
    {.id = cmd::Speichern,
     .text = "&Speichern",
     .command = "SAVE",
     .description = "Datei speichern"},
    {.id = cmd::SpeichernAls, .text = "Speichern als...", .command = "SAVEAS"},
    {},
    {.id = cmd::Drucken,
     .text = "&Drucken...",
     .command = "DATEIDRUCKEN",
     .description = "Text drucken..."},
    {.id = cmd::Vorschau, .text = "&Druck Vorschau", .command = "DATEIVORSCHAU"},
    {.id = cmd::DruckerSetup,
     .text = "Dr&ucker Setup...",
     .command = "FILEPRINTERSETUP",
     .description = "Setup printer options"},
    {},
    {.id = cmd::Schliessen,
     .text = "Schließen\tSTRG+F4",
     .command = "FILECLOSE",
     .description = "Text schließen..."},
    {.level = 0,
     .id = 30815,
     .text = "&Bearbeiten",
     .command = "EDIT",
     .description = "Edit information"},
    {.id = cmd::Ausschneiden,
     .text = "&Ausschneiden\tSTRG+X",
     .command = "CUT",
     .description = "Text auschneiden..."},
    {.id = cmd::Kopieren,
     .text = "&Kopieren\tSTRG+C",
     .command = "COPY",
     .description = "Text kopieren..."},
    {.id = cmd::Einfuegen,
     .text = "&Einfügen\tSTRG+V",
     .command = "PASTE",
     .description = "Paste from Clipboard"},
    {},
    {.id = cmd::Suchen,
     .text = "&Suchen\tALT+F3",
     .command = "FIND",
     .description = "Find a specific record"},
    {.level = 0, .id = 30821, .text = "&Ansicht", .command = "_ANSICHT"},
    {.id = cmd::Einstellungen, .text = "Einstellun&gen", .command = "SHOWSETTINGS"},
    {.id = cmd::Optionen, .text = "&Optionen", .command = "RTFOPTIONS"},
    {.id = cmd::Raender, .text = "Ränder", .command = "PARAGRAPH"},
    {.level = 0, .id = 30825, .text = "F&ormat", .command = "_FORMAT"},
    {.id = cmd::Absatz,
     .text = "&Absatz",
     .command = "PARAGRAPH",
     .description = "Set Left and Right margins"},
    {.id = cmd::Fett, .text = "&Fett", .command = "FETT", .description = "Fettschrift..."},
    {.id = cmd::Kursiv, .text = "&Kursiv", .command = "ITALIC", .description = "Kursivschrift..."},
    {.id = cmd::Unterstrichen,
     .text = "&Unterstrichen",
     .command = "UNDERLINED",
     .description = "Unterstrichen..."},
    {.id = cmd::Linksbuendig, .text = "&Linksbündig", .description = "Linksbündig..."},
    {.id = cmd::Zentriert,
     .text = "&Zentriert",
     .command = "CENTRE",
     .description = "Zentriert..."},
    {.id = cmd::Rechtsbuendig, .text = "&Rechtsbündig", .description = "Rechtsbündig..."},
    {.id = cmd::Aufzaehlung,
     .text = "A&ufzählungszeichen",
     .command = "BULLETS",
     .description = "Aufzählungszeichen..."},
    {.id = cmd::Ausruecken, .text = "Ausrücken", .command = "UNINDENT"},
    {.id = cmd::Einruecken, .text = "Einrücken", .command = "INDENT"},
};

constexpr gui::AcceleratorRow kKeys[] = {
    {"Ctrl+F4", cmd::Schliessen}, {"Ctrl+X", cmd::Ausschneiden}, {"Ctrl+C", cmd::Kopieren},
    {"Ctrl+V", cmd::Einfuegen},   {"Alt+F3", cmd::Suchen},
};

constexpr gui::ToolBarRow kEditorBar[] = {
    {3, cmd::Schliessen, "Schließen"},
    {1, cmd::DateiNeu, "Neuen Text"},
    {2, cmd::DateiOeffnen, "Datei öffnen"},
    {4, cmd::Speichern, "Datei speichern"},
    {5, cmd::Drucken, "Drucken"},
    {6, cmd::Vorschau, "Druck Vorschau"},
    {},
    {126, cmd::Suchen, "Suchen"},
    {101, cmd::Ausschneiden, "Ausschneiden"},
    {31, cmd::Kopieren, "Kopieren"},
    {102, cmd::Einfuegen, "Einfügen"},
};

// The font and size boxes stand left of these buttons in the editor window itself.
constexpr gui::ToolBarRow kFormatBar[] = {
    {8, cmd::Fett, "Fett"},
    {9, cmd::Kursiv, "Kursiv"},
    {10, cmd::Unterstrichen, "Unterstrichen"},
    {21, cmd::Linksbuendig, "Linksbündig"},
    {22, cmd::Zentriert, "Zentriert"},
    {23, cmd::Rechtsbuendig, "Rechtsbündig"},
    {104, cmd::Aufzaehlung, "Aufzählungszeichen"},
    {105, cmd::Ausruecken, "Ausrücken"},
    {106, cmd::Einruecken, "Einrücken"},
};

// The pictures of the standard toolbar strip that the two bars use, drawn as small signs: the
// strip holds picture n (from 1) at x = 16 * (n - 1).
constexpr int kPictureWidth = 16;

struct Sign {
    int picture;
    const char* text;
    QFont::Weight weight;
    bool italic;
    bool underline;
};

constexpr Sign kSigns[] = {
    {1, "+", QFont::Normal, false, false},        {2, "\u2197", QFont::Normal, false, false},
    {3, "\u2715", QFont::Normal, false, false},   {4, "\u2913", QFont::Normal, false, false},
    {5, "\u25A6", QFont::Normal, false, false},   {6, "\u2315", QFont::Normal, false, false},
    {8, "F", QFont::Bold, false, false},          {9, "K", QFont::Normal, true, false},
    {10, "U", QFont::Normal, false, true},        {21, "\u2261", QFont::Normal, false, false},
    {22, "\u2263", QFont::Normal, false, false},  {23, "\u2262", QFont::Normal, false, false},
    {31, "\u2750", QFont::Normal, false, false},  {101, "\u2702", QFont::Normal, false, false},
    {102, "\u25A3", QFont::Normal, false, false}, {104, "\u2022", QFont::Bold, false, false},
    {105, "\u21E4", QFont::Normal, false, false}, {106, "\u21E5", QFont::Normal, false, false},
    {126, "?", QFont::Bold, false, false},
};

QPixmap pictureStrip() {
    constexpr int kPictures = 126;
    QPixmap strip(kPictureWidth * kPictures, kPictureWidth);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (const Sign& s : kSigns) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        f.setWeight(s.weight);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        p.setFont(f);
        p.drawText(QRect(kPictureWidth * (s.picture - 1), 0, kPictureWidth, kPictureWidth),
                   Qt::AlignCenter, QString::fromUtf8(s.text));
    }
    return strip;
}

}  // namespace

CHILDMENU_ACCELERATOR::CHILDMENU_ACCELERATOR() : gui::Accelerator(kKeys) {}

CHILDMENU::CHILDMENU() : gui::Menu(kMenu) {
    setAccelerator(std::make_unique<CHILDMENU_ACCELERATOR>());
}

std::unique_ptr<gui::ToolBar> BUILDTOOLBAR(std::string_view menuClass) {
    std::unique_ptr<gui::ToolBar> bar;
    if (menuClass == "MENSHELL_VO")
        bar = std::make_unique<gui::ToolBar>(kEditorBar);
    else if (menuClass == "CHILDMENU")
        bar = std::make_unique<gui::ToolBar>(kFormatBar);
    else
        bar = std::make_unique<gui::ToolBar>();
    bar->setStrip(pictureStrip(), kPictureWidth);
    return bar;
}

}  // namespace documents
