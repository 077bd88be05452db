#pragma once
// The worksheet's lines are wrapped before they are printed, so the
// formatting tags of question texts ("[L]term[/L]", "[!xTOKN:default]") are
// taken out line by line as the lines are printed; a tag cut by a line's end
// is carried to the next line.

#include <string>
#include <string_view>

namespace lawcrate {

class WorksheetTagStripper {
  public:
    // The line with its formatting tags removed: "[L]" and "[/L]" go, an
    // answer reference keeps its default text. A tag the line's end cut
    // ("[L", "[/", "[!xTO") waits for the rest on the next line, and so does
    // the head of a reference whose "]" is not on this line. What is carried
    // is carried once, so that a damaged tag cannot take the lines after it:
    // a cut tag still unresolved on the next line prints as it stands, a
    // reference's head still without its "]" is dropped. A "[" that starts no
    // known tag is ordinary text.
    std::string strip(std::string_view line);

    // A tag carried from the last line, empty when none.
    const std::string& pending() const { return pending_; }

  private:
    std::string pending_;
};

} // namespace lawcrate
