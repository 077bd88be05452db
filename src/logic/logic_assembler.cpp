/*
 * Converts a rule base image to readable text and back. The disassembler writes a header of
 * counts, then a line per node with its state and dependent entries, then a block per rule or
 * screen with its inputs, outputs and instructions at program-relative offsets. The Assembler
 * reads the same form line by line, splits each line into words, and dispatches on the first word.
 * It collects node and entry specs, checks them against the header, and lays out the image. Every
 * error is thrown as an AssemblyError with its line, and the entry point catches it into the
 * result.
 */
#include "logic/logic_assembler.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>

#include "platform/encoding.h"
#include "template/logic_decoder.h"
#include "template/rule_base_check.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// Held as a byte so that it compares directly with the opcode of a parsed instruction.
constexpr std::uint8_t kMul = static_cast<std::uint8_t>(Opcode::MUL);

// The first row of the table that carries this name; the name alone means it.
const OpcodeInfo* firstRowNamed(std::string_view name) {
    for (const OpcodeInfo& row : kOpcodeTable)
        if (row.name == name) return &row;
    return nullptr;
}

std::string mnemonic(std::uint8_t code) {
    const OpcodeInfo* info = FindOpcode(code);
    // A byte with no table row prints as BYTE, which opcode() accepts only for such bytes.
    if (!info) return "BYTE " + std::to_string(code);
    std::string name(info->name);
    // Later rows of a shared name print with their code, for example NAME.12, so that reading the
    // text back picks the same byte.
    return firstRowNamed(info->name) == info ? name : name + "." + std::to_string(code);
}

std::string quoted(std::string_view bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        // Quote and backslash get a backslash; control bytes and bytes from 0x7F upward become
        // \xHH, for example a newline becomes \x0A. These are the escapes that splitLine reads
        // back.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A token shown bare must read back as one word that is not a keyword.
std::string tokenShown(std::uint32_t token) {
    std::string text = tokenText(token);
    bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        // Spaces, quotes, backslashes and semicolons would split the word or start a text or a
        // comment, so a token holding any of them is quoted.
        return c > 0x20 && c < 0x7F && c != '"' && c != '\\' && c != ';';
    });
    return plain ? text : quoted(text);
}

std::string padded(std::size_t offset) {
    char text[24];
    // At least four digits: 7 gives "0007" and 12345 stays "12345".
    std::snprintf(text, sizeof text, "%04zu", offset);
    return text;
}

// ---- Disassembly

std::string fieldOperand(const Template& t, std::uint16_t number) {
    std::string text = std::to_string(number);
    if (const CcsiField* f = t.FindFieldByNumber(number))
        text.append(" ").append(tokenShown(f->token()));
    return text;
}

std::string instructionText(const Template& t, const LogicInstruction& i) {
    if (i.data) {
        // Data bytes print in decimal after DATA, the form the assembler's DATA branch reads.
        std::string text = "DATA";
        for (unsigned char b : i.text)
            text += " " + std::to_string(b);
        return text;
    }
    std::string text = mnemonic(i.opcode);
    switch (i.operands) {
    case Operands::None:
        break;
    case Operands::Word:
    case Operands::SkipCount:
        text.append(" ").append(std::to_string(i.value));
        break;
    case Operands::Offset:
        // Offsets are padded like the listing's own offset column, so a GOTO target can be matched
        // with an instruction at a glance.
        text.append(" ").append(padded(i.value));
        break;
    case Operands::Number:
    case Operands::Text:
        text.append(" ").append(quoted(i.text));
        break;
    case Operands::Field:
        text.append(" ").append(fieldOperand(t, i.value));
        break;
    case Operands::ByteAndField:
        text.append(" ").append(fieldOperand(t, i.value));
        // The pad byte is shown only when non-zero; the assembler writes 0 when "pad" is absent,
        // so the text reads back to the same bytes.
        if (i.byteOperand != 0) text += " pad " + std::to_string(i.byteOperand);
        break;
    }
    return text;
}

// The items of a list, as far as they lie inside the image; false when
// some do not.
bool writeList(std::ostream& out, const RuleBase& rules, std::uint16_t list, std::uint16_t count) {
    // Each item takes two bytes, so fit counts the whole items between the list's offset and the
    // image end. For example, with a 100-byte image and a list at 94, fit is 3, and a count of 5
    // prints three items and returns false.
    std::size_t fit = list < rules.image().size() ? (rules.image().size() - list) / 2 : 0;
    for (std::size_t i = 0; i < count && i < fit; ++i)
        out << " " << rules.listItem(list, i);
    return count <= fit;
}

constexpr const char* kListCut = " ; a list runs past the end of the image";

} // namespace

std::string DisassembleRuleBase(const Template& t) {
    const RuleBase& rules = t.info().ruleBase;
    std::ostringstream out;
    // An unsound image is still listed in full; the reason comes first, as a comment line the
    // assembler skips.
    if (auto why = CheckRuleBase(t)) out << "; unsound: " << *why << "\n";
    out << "nodes " << rules.nodeCount() << " rules " << rules.ruleCount() << " screens "
        << rules.screenCount() << "\n";
    for (std::uint16_t node = 0; node < rules.nodeCount(); ++node) {
        out << "node " << node << " state " << static_cast<unsigned>(rules.nodeState(node))
            << " dependents";
        if (!writeList(out, rules, rules.dependentList(node), rules.dependentCount(node)))
            out << kListCut;
        out << "\n";
    }
    for (std::uint32_t index = 0; index < rules.entryCount(); ++index) {
        const LogicEntry e = rules.entry(index);
        // Entries below the rule count are rules and the rest are screens, the same split that
        // entryLine enforces.
        out << (index < rules.ruleCount() ? "rule " : "screen ") << index;
        // The first word of each entry record is printed only when non-zero; the assembler stores
        // it back in the same place.
        if (std::uint16_t unused =
                rules.word(rules.entryTableOffset() + RuleBase::kEntryRecordSize * index))
            out << " unused " << unused;
        out << " inputs";
        bool whole = writeList(out, rules, e.inputList, e.inputCount);
        out << " outputs";
        // writeList is called before the && so that the outputs are written even when the inputs
        // were cut.
        whole = writeList(out, rules, e.outputList, e.outputCount) && whole;
        out << (whole ? "" : kListCut) << "\n";
        const DecodedProgram program = DecodeProgram(t, rules.image(), e.program);
        for (const LogicInstruction& i : program.instructions)
            out << "  " << padded(i.offset - e.program) << "  " << instructionText(t, i) << "\n";
        if (!program.complete) out << "  ; the program runs past the end of the image\n";
    }
    return out.str();
}

// ---- Assembly

namespace {

struct AssemblyError {
    std::size_t line;
    std::string message;
};

struct Word {
    std::string text;
    // Lets the quoted text "5" stay distinct from the number 5 and from keywords.
    bool quoted = false;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is not a hex digit.
    return -1;
}

// The words and quoted texts of a line, up to a comment.
std::vector<Word> splitLine(std::string_view line, std::size_t lineNumber) {
    std::vector<Word> words;
    std::size_t i = 0;
    // Spaces, tabs and carriage returns separate words, so lines ending in CRLF read like lines
    // ending in LF.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        // A semicolon outside a text starts a comment that runs to the end of the line.
        if (line[i] == ';') break;
        Word w;
        if (line[i] != '"') {
            while (i < line.size() && !isSpace(line[i]) && line[i] != ';' && line[i] != '"')
                w.text += line[i++];
            if (i < line.size() && line[i] == '"')
                throw AssemblyError{lineNumber, "a quote inside the word \"" + w.text + "\""};
            words.push_back(std::move(w));
            continue;
        }
        w.quoted = true;
        ++i;
        for (;;) {
            if (i >= line.size())
                throw AssemblyError{lineNumber, "a text without its closing quote"};
            char c = line[i++];
            if (c == '"') break;
            if (c != '\\') {
                w.text += c;
                continue;
            }
            if (i >= line.size())
                throw AssemblyError{lineNumber, "a text without its closing quote"};
            char e = line[i++];
            if (e == '"' || e == '\\') {
                w.text += e;
            } else if (e == 'x' && i + 1 < line.size() && hexDigit(line[i]) >= 0 &&
                       hexDigit(line[i + 1]) >= 0) {
                w.text += static_cast<char>(hexDigit(line[i]) * 16 + hexDigit(line[i + 1]));
                i += 2;
            } else {
                throw AssemblyError{lineNumber, "an unknown escape in a text; use \\\", \\\\ or "
                                                "\\x and two hex digits"};
            }
        }
        // A closing quote must be followed by a space, a comment or the line end.
        if (i < line.size() && !isSpace(line[i]) && line[i] != ';')
            throw AssemblyError{lineNumber, "no space after a closing quote"};
        words.push_back(std::move(w));
    }
    return words;
}

bool isDecimal(const Word& w) {
    // Unquoted digits only, so "-1", "+5" and "" are not numbers.
    return !w.quoted && !w.text.empty() &&
           std::all_of(w.text.begin(), w.text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

struct NodeSpec {
    std::size_t line = 0;
    // The node line, for errors reported after the line has been read.
    std::uint16_t state = 0;
    std::vector<std::uint16_t> dependents;
};

struct EntrySpec {
    std::size_t line = 0;
    std::uint16_t unused = 0;
    std::vector<std::uint16_t> inputs, outputs;
    std::vector<std::uint8_t> code;
    // The form of each later MUL is decided by the instructions already read.
    std::vector<LogicInstruction> instructions;               // decides the form of MUL
    // GOTO targets are checked in finishEntry, once the program's length is known.
    std::vector<std::pair<std::size_t, std::uint16_t>> gotos; // line, target
    // Set by END; no further instruction is accepted for this entry.
    bool ended = false;
};

class Assembler {
  public:
    explicit Assembler(const Template& t) : t_(t) {}

    AssembledRuleBase run(std::string_view text) {
        std::size_t lineNumber = 0;
        while (!text.empty()) {
            // The last line may lack a newline. A trailing newline adds no empty line, since the
            // loop ends when the text is empty.
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            line_ = ++lineNumber;
            words_ = splitLine(line, line_);
            at_ = 0;
            if (!words_.empty()) statement();
        }
        line_ = std::max<std::size_t>(lineNumber, 1);
        if (!header_) fail("no header \"nodes N rules R screens S\"");
        finishEntry();
        if (nodes_.size() != header_->nodes)
            throw AssemblyError{headerLine_, "the header gives " + std::to_string(header_->nodes) +
                                                 " nodes, the text has " +
                                                 std::to_string(nodes_.size())};
        // These count checks are reported against the header line, where the counts were given.
        if (entries_.size() != entryCount())
            throw AssemblyError{headerLine_, "the header gives " + std::to_string(entryCount()) +
                                                 " rules and screens, the text has " +
                                                 std::to_string(entries_.size())};
        return layOut();
    }

  private:
    struct Header {
        std::uint16_t nodes, rules, screens;
    };

    // [[noreturn]] lets field() end with fail() and no return.
    [[noreturn]] void fail(const std::string& message) const {
        throw AssemblyError{line_, message};
    }

    // Widened to 32 bits so that 65535 rules plus 65535 screens do not wrap.
    std::uint32_t entryCount() const { return std::uint32_t(header_->rules) + header_->screens; }

    bool atEnd() const { return at_ >= words_.size(); }
    const Word& next(const char* what) {
        if (atEnd()) fail(std::string("expected ") + what + " at the end of the line");
        return words_[at_++];
    }
    void expectKeyword(const char* keyword) {
        const Word& w = next(keyword);
        // Keywords match without regard to case, and a quoted word is never a keyword.
        if (w.quoted || asciiLower(w.text) != keyword)
            fail(std::string("expected \"") + keyword + "\", found \"" + w.text + "\"");
    }
    bool acceptKeyword(const char* keyword) {
        if (atEnd() || words_[at_].quoted || asciiLower(words_[at_].text) != keyword) return false;
        ++at_;
        return true;
    }
    std::uint32_t number(const char* what, std::uint32_t max) {
        const Word& w = next(what);
        std::uint32_t value = 0;
        // from_chars leaves values above 32 bits as an error code. isDecimal rejects signs and
        // texts, and max sets the range, so "70000" fails for a word.
        auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), value);
        if (!isDecimal(w) || ec != std::errc() || value > max)
            fail(std::string("expected ") + what + " from 0 to " + std::to_string(max) +
                 ", found \"" + w.text + "\"");
        return value;
    }
    std::uint16_t word(const char* what) {
        return static_cast<std::uint16_t>(number(what, 0xFFFF));
    }
    void expectEndOfLine() {
        if (!atEnd()) fail("unexpected \"" + words_[at_].text + "\"");
    }
    // Numbers up to the keyword stop (or the end of the line), each below limit.
    std::vector<std::uint16_t> list(const char* stop, std::uint32_t limit, const char* what) {
        std::vector<std::uint16_t> items;
        // With no stop keyword, the list runs to the end of the line.
        while (!atEnd() && !(stop && !words_[at_].quoted && asciiLower(words_[at_].text) == stop)) {
            std::uint16_t item = word("a number");
            // The value is read as a word first, then checked against limit; for example, a
            // dependent must name an existing entry.
            if (item >= limit)
                fail(std::string(what) + " " + std::to_string(item) + " does not exist");
            items.push_back(item);
        }
        // The count is stored as a word, so a longer list cannot be laid out.
        if (items.size() > 0xFFFF) fail("a list of more than 65535 items");
        return items;
    }

    void statement() {
        const std::string keyword = words_[0].quoted ? "" : asciiLower(words_[0].text);
        // The header must come first; every other line depends on its counts.
        if (!header_ && keyword != "nodes")
            fail("expected the header \"nodes N rules R screens S\"");
        if (keyword == "nodes")
            headerLine();
        else if (keyword == "node")
            nodeLine();
        else if (keyword == "rule" || keyword == "screen")
            entryLine(keyword == "screen");
        else
            instructionLine();
    }

    void headerLine() {
        if (header_) fail("a second header");
        // Steps over "nodes", which statement() already matched.
        ++at_;
        Header h{};
        h.nodes = word("a node count");
        expectKeyword("rules");
        h.rules = word("a rule count");
        expectKeyword("screens");
        h.screens = word("a screen count");
        expectEndOfLine();
        header_ = h;
        headerLine_ = line_;
    }

    void nodeLine() {
        ++at_;
        // All nodes precede the entries, because the node dependent lists are checked against the
        // header's entry count.
        if (!entries_.empty()) fail("nodes come before the rules and screens");
        // Nodes must appear in order from 0, with none skipped or repeated.
        if (number("a node number", 0xFFFF) != nodes_.size())
            fail("expected node " + std::to_string(nodes_.size()));
        if (nodes_.size() >= header_->nodes)
            fail("the header gives " + std::to_string(header_->nodes) + " nodes");
        NodeSpec node;
        node.line = line_;
        // The state is optional and defaults to 0.
        if (acceptKeyword("state")) node.state = word("a node state");
        expectKeyword("dependents");
        node.dependents = list(nullptr, entryCount(), "entry");
        nodes_.push_back(std::move(node));
    }

    void entryLine(bool screen) {
        ++at_;
        // Closes the previous entry's program before a new entry starts.
        finishEntry();
        const std::uint32_t index = number("an entry number", 0xFFFF);
        if (index != entries_.size()) fail("expected entry " + std::to_string(entries_.size()));
        if (index >= entryCount())
            fail("the header gives " + std::to_string(entryCount()) + " rules and screens");
        // Rules take indices 0 to rules-1 and screens follow. With 3 rules and 2 screens, "screen
        // 2" fails as a rule and "rule 3" fails as a screen.
        if (screen != (index >= header_->rules))
            fail("entry " + std::to_string(index) + " is a " + (screen ? "rule" : "screen"));
        EntrySpec e;
        e.line = line_;
        if (acceptKeyword("unused")) e.unused = word("a word");
        expectKeyword("inputs");
        // Inputs run up to the "outputs" keyword; each must name a node below the header's count.
        e.inputs = list("outputs", header_->nodes, "node");
        expectKeyword("outputs");
        e.outputs = list(nullptr, header_->nodes, "node");
        entries_.push_back(std::move(e));
    }

    void finishEntry() {
        if (entries_.empty()) return;
        EntrySpec& e = entries_.back();
        if (!e.ended)
            throw AssemblyError{e.line, "the program of entry " +
                                            std::to_string(entries_.size() - 1) + " has no END"};
        // The offset of the program's last byte; e.ended guarantees that the code is not empty.
        const std::size_t endOffset = e.code.size() - 1;
        for (auto [line, target] : e.gotos)
            if (target > endOffset)
                throw AssemblyError{line, "GOTO " + std::to_string(target) +
                                              " leaves the program, whose END is at " +
                                              std::to_string(endOffset)};
    }

    // A field by number, by token or both; both must then agree.
    std::uint16_t field() {
        if (!atEnd() && isDecimal(words_[at_])) {
            std::uint16_t n = word("a field number");
            // A number followed by nothing or by "pad" is taken as given; otherwise the next word
            // must be that field's token.
            if (atEnd() || (!words_[at_].quoted && asciiLower(words_[at_].text) == "pad")) return n;
            const Word& name = words_[at_++];
            const CcsiField* f = t_.FindFieldByNumber(n);
            if (!f) fail("field " + std::to_string(n) + " does not exist");
            if (tokenText(f->token()) != name.text)
                fail("field " + std::to_string(n) + " is " + tokenShown(f->token()) + ", not " +
                     quoted(name.text));
            return n;
        }
        const Word& name = next("a field");
        const CcsiField* f =
            name.text.size() == 4 ? t_.FindFieldByToken(tokenFromText(name.text)) : nullptr;
        if (!f) fail("no field is named " + quoted(name.text));
        // The field's number is found by scanning every number for the same field object.
        for (std::uint32_t n = 0; n < t_.fieldCount(); ++n)
            if (t_.FindFieldByNumber(n) == f) return static_cast<std::uint16_t>(n);
        fail("no field is named " + quoted(name.text));
    }

    // The opcode a mnemonic names: NAME, NAME.code or BYTE code.
    std::uint8_t opcode() {
        const Word& w = next("an instruction");
        const std::string name = upper(w.text);
        if (w.quoted) fail("expected an instruction, found a text");
        if (name == "BYTE") {
            auto code = static_cast<std::uint8_t>(number("an opcode byte", 0xFF));
            if (const OpcodeInfo* info = FindOpcode(code))
                fail("byte " + std::to_string(code) + " is " + mnemonic(info->code));
            return code;
        }
        const std::size_t dot = name.find('.');
        const OpcodeInfo* row = firstRowNamed(std::string_view(name).substr(0, dot));
        if (row && dot != std::string::npos) {
            const std::string code = name.substr(dot + 1);
            row = nullptr;
            for (const OpcodeInfo& r : kOpcodeTable)
                if (std::to_string(r.code) == code && name.compare(0, dot, r.name) == 0) row = &r;
        }
        if (!row) fail("unknown instruction \"" + w.text + "\"");
        return row->code;
    }

    void instructionLine() {
        if (entries_.empty()) fail("an instruction outside a rule or screen");
        EntrySpec& e = entries_.back();
        if (e.ended) fail("an instruction after the program's END");
        LogicInstruction i;
        i.offset = e.code.size();
        // An optional leading offset, as the disassembler prints it, must equal the byte count so
        // far; from_chars reads "0004" as 4.
        if (isDecimal(words_[at_]) && number("an offset", 0xFFFFFFFF) != i.offset)
            fail("this instruction stands at offset " + padded(i.offset));
        if (!atEnd() && !words_[at_].quoted && upper(words_[at_].text) == "DATA") {
            // Bytes that a SKIP jumps over, in decimal.
            ++at_;
            i.data = true;
            while (!atEnd())
                i.text += static_cast<char>(number("a byte", 0xFF));
            if (i.text.empty()) fail("DATA needs at least one byte");
            e.code.insert(e.code.end(), i.text.begin(), i.text.end());
            i.length = i.text.size();
            e.instructions.push_back(std::move(i));
            return;
        }
        i.opcode = opcode();
        i.info = FindOpcode(i.opcode);
        i.operands = i.info ? i.info->operands : Operands::None;
        if (i.opcode == kMul) {
            const std::size_t n = e.instructions.size();
            const bool elementWise =
                n >= 2 && IsElementWiseMul(t_, &e.instructions[n - 2], &e.instructions[n - 1]);
            if (elementWise && atEnd())
                fail("a MUL of two repeating number fields needs its target field");
            if (!elementWise && !atEnd())
                fail("MUL takes a target field only after pushing two repeating number fields");
            if (elementWise) i.operands = Operands::ByteAndField;
        }
        e.code.push_back(i.opcode);
        auto putWord = [&](std::uint16_t v) {
            // Words are stored little-endian, as RuleBase reads them.
            e.code.push_back(v & 0xFF);
            e.code.push_back(v >> 8);
        };
        switch (i.operands) {
        case Operands::None:
            break;
        case Operands::Word:
        case Operands::SkipCount:
            i.value = word("a number");
            putWord(i.value);
            break;
        case Operands::Offset:
            i.value = word("an offset");
            // The target is checked in finishEntry, since later instructions may still follow.
            e.gotos.emplace_back(line_, i.value);
            putWord(i.value);
            break;
        case Operands::Field:
            i.value = field();
            putWord(i.value);
            break;
        case Operands::ByteAndField:
            i.value = field();
            if (acceptKeyword("pad"))
                i.byteOperand = static_cast<std::uint8_t>(number("a byte", 0xFF));
            // The pad byte comes before the field word.
            e.code.push_back(i.byteOperand);
            putWord(i.value);
            break;
        case Operands::Number:
        case Operands::Text: {
            const Word& w = next("a quoted text");
            if (!w.quoted) fail("expected a quoted text, found \"" + w.text + "\"");
            // The text is stored zero-terminated, so an inner zero byte would cut it short.
            if (w.text.find('\0') != std::string::npos) fail("a text cannot hold a zero byte");
            i.text = w.text;
            e.code.insert(e.code.end(), i.text.begin(), i.text.end());
            // The terminating zero that marks the end of the text in the image.
            e.code.push_back(0);
            break;
        }
        }
        expectEndOfLine();
        // The length includes the opcode and every operand byte written above.
        i.length = e.code.size() - i.offset;
        e.ended = i.opcode == RuleBase::kEnd;
        e.instructions.push_back(std::move(i));
    }

    AssembledRuleBase layOut() const {
        AssembledRuleBase out;
        out.nodes = header_->nodes;
        out.rules = header_->rules;
        out.screens = header_->screens;
        std::vector<std::uint8_t>& image = out.image;
        // The image starts with every node record and then every entry record, zero-filled. Lists
        // and programs are appended after them, and the records are filled in as each part is
        // placed.
        image.assign(RuleBase::kNodeRecordSize * nodes_.size() +
                         RuleBase::kEntryRecordSize * entries_.size(),
                     0);
        auto put = [&](std::size_t at, std::uint16_t v) {
            image[at] = v & 0xFF;
            image[at + 1] = v >> 8;
        };
        // Where the next part starts; the tables store it as a word.
        auto here = [&](std::size_t line) {
            // Only start offsets must fit in a word; the bytes of the last part may extend past
            // 65535.
            if (image.size() > 0xFFFF)
                throw AssemblyError{line, "the image grows past 65535 bytes before this part"};
            return static_cast<std::uint16_t>(image.size());
        };
        auto append = [&](const std::vector<std::uint16_t>& words, std::size_t line) {
            std::uint16_t at = here(line);
            for (std::uint16_t w : words) {
                image.push_back(w & 0xFF);
                image.push_back(w >> 8);
            }
            return at;
        };
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            const std::size_t record = RuleBase::kNodeRecordSize * n;
            put(record, nodes_[n].state);
            put(record + 2, static_cast<std::uint16_t>(nodes_[n].dependents.size()));
            // An empty list still records the offset where it would start.
            put(record + 4, append(nodes_[n].dependents, nodes_[n].line));
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const EntrySpec& e = entries_[i];
            const std::size_t record =
                RuleBase::kNodeRecordSize * nodes_.size() + RuleBase::kEntryRecordSize * i;
            put(record, e.unused);
            put(record + 4, static_cast<std::uint16_t>(e.inputs.size()));
            put(record + 6, append(e.inputs, e.line));
            put(record + 8, static_cast<std::uint16_t>(e.outputs.size()));
            put(record + 10, append(e.outputs, e.line));
            // Taken after both lists have been appended, so each program starts right after its
            // entry's outputs.
            put(record + 2, here(e.line));
            image.insert(image.end(), e.code.begin(), e.code.end());
        }
        return out;
    }

    const Template& t_;
    std::size_t line_ = 0;
    std::vector<Word> words_;
    std::size_t at_ = 0;
    std::optional<Header> header_;
    std::size_t headerLine_ = 0;
    std::vector<NodeSpec> nodes_;
    std::vector<EntrySpec> entries_;
};

} // namespace

AssembleResult AssembleRuleBase(std::string_view text, const Template& t) {
    AssembleResult result;
    try {
        // On an error the rule base stays default-constructed; only AssemblyError is caught here,
        // so other exceptions propagate to the caller.
        result.ruleBase = Assembler(t).run(text);
    } catch (const AssemblyError& e) {
        result.line = e.line;
        result.error = e.message;
    }
    return result;
}

} // namespace lawcrate
