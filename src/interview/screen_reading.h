#pragma once
// Reads what a screen would ask without running its program, for the blank
// worksheet: the screen programs the template compiler writes have a fixed
// shape (a page; a condition, SKIPIF, a four-byte exit and a page; a series'
// RETURN; a series' PUSHW n RETVAL), so the page's question template and
// fields can be read from its bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace lawcrate {

class Template;

struct StaticScreen {
    std::string templateName;
    std::string questionText; // cut before "[DIALOG]"
    std::string screenLayout;
    std::vector<std::uint16_t> fields;
};

// Screen i, counted from 0 among the screens. Screens that begin or repeat a
// series are passed over, and i is advanced past them. False when the screen
// gives no page (or its question template is missing).
bool ReadScreenStatically(const Template& t, std::uint16_t& i, StaticScreen& out);

} // namespace lawcrate
