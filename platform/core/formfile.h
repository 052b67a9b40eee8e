#pragma once
// Text form descriptions:
//
//   object Form1: TForm
//     Caption = 'Demo'#13#10'second line'
//     Font.Name = 'Arial'
//     OnClick = Form1Click
//     object Meter1: TMeter
//       Left = 8
//       ColorBakG = clYellow
//       Options = [goVertLine, goEditing]
//       NeedleLayout.ColorBody = $0000FF
//       PopupMenu = PopupMenu1
//     end
//   end
//
// Values are integers ($hex allowed), floats, strings in single quotes with #nn character
// codes (parts may follow each other and continue on the next line after "+"), identifiers for
// enumerations, Booleans and colours, sets in brackets, string lists in parentheses, names of
// other components, and handler names for events. Descriptions never depend on the
// decimal-separator setting.
//
// Reading sets csLoading (and csReading) on every component it fills, creates nested objects
// owned by the root and put inside their enclosing object, resolves references to components
// once everything exists, and then calls Loaded on every component, the root first. Properties
// equal to their declared default are not written. A malformed description, an unknown class,
// property, value or handler fails with EFormFileError naming the line; the components created
// by the failed read are destroyed again.

#include <string>

#include "platform/core/streams.h"
#include "platform/core/typinfo.h"

namespace qel {

class EFormFileError : public Exception {
  public:
    EFormFileError(int line, const std::string& message);
    int Line;
};

std::string WriteComponentText(TComponent& root, const TEventBindings* bindings = nullptr);

// Fills root (whose class must be the one the description names) and creates its components.
// Event handlers are looked up in bindings, which also records the names for writing back.
void ReadComponentText(const std::string& text, TComponent& root,
                       TEventBindings* bindings = nullptr);

// Creates the described component with the given owner (the caller owns it when owner is null).
TComponent* CreateComponentFromText(const std::string& text, TComponent* owner,
                                    TEventBindings* bindings = nullptr);

// The same on files: reading raises EFOpenError for a file that cannot be read; writing
// replaces the file completely or not at all (EWriteError).
void ReadComponentFile(const std::string& fileName, TComponent& root,
                       TEventBindings* bindings = nullptr);
TComponent* CreateComponentFromFile(const std::string& fileName, TComponent* owner,
                                    TEventBindings* bindings = nullptr);
void WriteComponentFile(const std::string& fileName, TComponent& root,
                        const TEventBindings* bindings = nullptr);

}  // namespace qel
