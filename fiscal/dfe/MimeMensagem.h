#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/dfe/MimeCharset.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

enum TMessPriority { MP_unknown, MP_low, MP_normal, MP_high };

// Header of a mail message. Texts are the system's UTF-8; the encoder writes non-ASCII names and texts as
// encoded words in CharsetCode. Line breaks inside any value are replaced by blanks when encoded, so no value
// can add header lines of its own.
class TCabecalhoMime {
public:
    std::string From;
    TStringList ToList;
    TStringList CCList;
    std::string Subject;
    std::string ReplyTo;
    std::string Organization;
    TStringList CustomHeaders;  // whole "Name: value" lines, in order
    TDateTime Date = DataZero;  // the zero date writes the time of encoding
    std::string XMailer;
    TMessPriority Priority = MP_unknown;
    TMimeChar CharsetCode = TMimeChar::UTF_8;
    TMimeChar TargetCharset = TMimeChar::CP1252;

    // Empties every field and sets Priority back to MP_unknown; the character sets stay.
    void Clear();
};

// One part of a message: a multipart ("multipart"/"mixed", "alternative", "related") holding sub-parts, or a
// leaf holding content sent in Base64. A text leaf with ConvertCharset has its UTF-8 content converted into
// Charset; other leaves are sent byte for byte.
class TParteMime {
public:
    std::string Primary = "text";
    std::string Secondary = "plain";
    std::string Content;
    std::string Description;
    std::string Disposition;  // "inline", "attachment" or empty
    std::string ContentID;
    std::string FileName;
    TMimeChar Charset = TMimeChar::UTF_8;
    bool ConvertCharset = false;
    bool WriteCharset = true;  // the charset parameter (text leaves only)
    std::vector<std::unique_ptr<TParteMime>> Parts;

    bool IsMultipart() const { return Primary == "multipart"; }
    TParteMime& AddPart();
    TParteMime& AddMultipart(const std::string& Subtipo);
    // Content type from the file name's extension; application/octet-stream when unknown.
    void MimeTypeFromFileName(const std::string& NomeArquivo);
};

// A message: header plus the top part. EncodeMessage writes it with CR LF lines (headers folded at 78
// columns, bodies in Base64 lines of 76) into Lines and returns it. Throws std::runtime_error when a text
// must go into a character set the system cannot convert into.
class TMimeMensagem {
public:
    TCabecalhoMime Header;
    std::unique_ptr<TParteMime> MessagePart = std::make_unique<TParteMime>();
    std::string Lines;

    // Empties the header, the parts and the encoded lines.
    void Clear();
    const std::string& EncodeMessage();
};

// Helpers shared with the tests: an address entry ("Name" <a@b>, Name <a@b> or a@b) as a header writes it,
// the bare address of an entry, and RFC 2047 encoding of a text (unchanged when it is printable ASCII).
std::string FormatarEnderecoMime(const std::string& Entrada, TMimeChar Charset);
std::string EnderecoSimples(const std::string& Entrada);
std::string CodificarTextoCabecalho(const std::string& Texto, TMimeChar Charset);
