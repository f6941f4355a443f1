#pragma once
// Table servers whose field descriptions are set at run time.
//
// DBABSTRACT: a table server (dbf::DbServer) with a public view of its clients and a structure
// extract for chosen fields.
//
// DBDYNAMIC: keeps one field description per table field (FIELDSPECLIST), made by SETUPFS from
// the table's structure, with a display picture derived from the field's type and size. The
// data windows bind their controls to these descriptions (fw::FieldSpecSource), so a caption,
// status-bar description or help context set here reaches the window that shows the field.
// Fields are also reached by plain property name (NOIVARGET, NOIVARPUT). The server closes
// itself when its last client unregisters, unless AUTOCLOSE is switched off.
//
// Every look-up of a description compares the field symbol exactly and takes the first entry;
// a symbol without an entry changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "framework/dtaabstract.h"
#include "platform/gui/control.h"
#include "platform/runtime/value.h"

namespace fwc {

// A field's description: its label (name, caption, description, help context), type letter,
// length, decimals and picture (none for L and M fields).
struct FIELDSPEC {
    gui::HyperLabel hyperLabel;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    std::optional<std::string> picture;
};

// One entry of the description list: the field's symbol and its description.
struct FIELDSPECENTRY {
    rt::Symbol name;
    FIELDSPEC spec;
};

class DBABSTRACT : public fw::FieldSpecServer {
public:
    explicit DBABSTRACT(dbf::FileSystem* fs = nullptr);
    ~DBABSTRACT() override;

    const std::vector<dbf::DbClient*>& CLIENTS() const { return clients(); }
    // One entry per given field (a position or a name), in the given order:
    // {name, type letter, length, decimals}.
    rt::Value GETSTRUCT(const std::vector<rt::Value>& fields) const;

    // No descriptions: the data windows bind nothing.
    std::vector<fw::FieldSpecEntry> FIELDSPECS() const override { return {}; }
};

class DBDYNAMIC : public DBABSTRACT {
public:
    explicit DBDYNAMIC(dbf::FileSystem* fs = nullptr);
    ~DBDYNAMIC() override;

    // Opens the table (shared: nullopt takes the program's default) and switches AUTOCLOSE
    // on. driver: the table driver's name; "" stands for the program's own, "DBFNTX". False
    // when the table could not be opened (the table layer has told its error handler).
    bool INIT(const std::string& fileName, std::optional<bool> shared = std::nullopt,
              bool readOnly = false, const std::string& driver = {});
    // The name of the driver the table was opened with.
    const std::string& RDDNAME() const { return driver_; }

    bool AUTOCLOSE() const { return autoClose_; }
    void AUTOCLOSE(bool autoClose) { autoClose_ = autoClose; }
    // Unregisters the client; with AUTOCLOSE the server closes when no client is left.
    bool UNREGISTERCLIENT(dbf::DbClient* client);

    // A field by its plain name: its value, or nil when there is no such field; NOIVARPUT
    // puts the value and answers it (nil for no field or a refused value).
    rt::Value NOIVARGET(const rt::Symbol& name);
    rt::Value NOIVARPUT(const rt::Symbol& name, const rt::Value& value);

    // Builds a description per table field from the structure (the label from the field's
    // name alone), with its picture: C as many "X" as the length, N "9"s with the decimal
    // point before the decimals, D "99.99.9999", other types none.
    DBDYNAMIC& SETUPFS();
    const std::vector<FIELDSPECENTRY>& FIELDSPECLIST() const { return specs_; }
    // The entry's description, nullptr without one.
    const FIELDSPEC* GETFIELDSPEC(const rt::Symbol& name) const;
    DBDYNAMIC& SETFIELDSPEC(const rt::Symbol& name, const FIELDSPEC& spec);
    // "" without an entry or picture.
    std::string GETPICTURE(const rt::Symbol& name) const;
    DBDYNAMIC& SETPICTURE(const rt::Symbol& name, const std::string& picture);
    // A new description with the old label's name and caption, the given description and help
    // context (nullopt: the old label's), type, length and decimals, and no picture.
    DBDYNAMIC& SETDESCRIPTION(const rt::Symbol& name,
                              const std::optional<std::string>& description = std::nullopt,
                              const std::optional<std::string>& helpContext = std::nullopt);

    // What the data windows bind to: one entry per description.
    std::vector<fw::FieldSpecEntry> FIELDSPECS() const override;

    // The picture SETUPFS gives a field of that type and size (nullopt: none).
    static std::optional<std::string> pictureFor(char type, int length, int decimals);

private:
    FIELDSPECENTRY* findEntry(const rt::Symbol& name);
    const FIELDSPECENTRY* findEntry(const rt::Symbol& name) const;

    bool autoClose_ = false;
    std::string driver_ = "DBFNTX";
    std::vector<FIELDSPECENTRY> specs_;
};

}  // namespace fwc
