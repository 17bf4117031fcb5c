/*
 * Builds the complete text of a MIME mail message from a set of header fields and a tree of parts.
 * EncodeMessage writes the message fields, then CodificarParte descends through the tree, adding
 * the part headers, the boundaries and the contents as base64. Header texts are cleaned of control
 * characters, turned into encoded words where they are not plain ASCII, and folded by Dobrar. The
 * finished text stays in Lines until the next successful EncodeMessage replaces it or Clear
 * empties it.
 */
#include "fiscal/dfe/MimeMensagem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/rtl/Aleatorio.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t LarguraCabecalho = 76;
// A multiple of 4, so a full line holds 19 whole base64 groups, that is 57 bytes of data.
constexpr size_t LarguraBase64 = 76;

std::string Base64EmLinhas(const std::string& Dados) {
    std::string b64 = CodificarBase64(Dados), saida;
    // 58 bytes make 80 base64 characters: one line of 76 and one of 4. The last line also gets its
    // line break, and empty data gives no line.
    for (size_t i = 0; i < b64.size(); i += LarguraBase64) saida += b64.substr(i, LarguraBase64) + "\r\n";
    return saida;
}

// Header values never carry their own line breaks or other control characters.
std::string SemQuebras(std::string_view Texto) {
    std::string saida(Texto);
    // Replacement is one for one, so the length stays the same. The unsigned cast spares bytes
    // from 128 up, which belong to UTF-8 characters and could otherwise compare as negative.
    for (char& c : saida)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return saida;
}

// Decides whether a text can stand in a header as it is; an empty one can. The callers run
// SemQuebras first, so a false answer there means a byte from 128 up.
bool SoAsciiImprimivel(std::string_view Texto) {
    for (unsigned char c : Texto)
        if (c < 32 || c > 126) return false;
    return true;
}

// Reads the length of a UTF-8 character from its first byte. A stray byte counts as 1, which keeps
// the loop in CodificarTextoCabecalho moving.
size_t TamanhoCaractere(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0 && c < 0xF0) return 3;
    if (c >= 0xC0 && c < 0xE0) return 2;
    return 1;
}

// Writes a quoted string, with a backslash before inner quotes and backslashes so that they do not
// end or alter it. SemAspas undoes this.
std::string Aspas(std::string_view Texto) {
    std::string saida = "\"";
    for (char c : Texto) {
        if (c == '"' || c == '\\') saida += '\\';
        saida += c;
    }
    return saida + "\"";
}

std::string SemAspas(std::string Texto) {
    if (Texto.size() >= 2 && Texto.front() == '"' && Texto.back() == '"') {
        std::string saida;
        for (size_t i = 1; i + 1 < Texto.size(); ++i) {
            // Drops the escaping backslash and keeps the character after it. A backslash directly
            // before the closing quote has nothing to escape and is kept itself.
            if (Texto[i] == '\\' && i + 2 < Texto.size()) ++i;
            saida += Texto[i];
        }
        return saida;
    }
    return Texto;
}

// Breaks a header line at blanks so that no line passes the width when it can be helped.
std::string Dobrar(const std::string& Linha) {
    std::string saida, resto = Linha;
    // A remainder of up to 78 characters stays on one line; the folding starts at 79.
    while (resto.size() > LarguraCabecalho + 2) {
        size_t corte = resto.rfind(' ', LarguraCabecalho);
        // A continuation line starts with the blank it was cut at. Cutting there again would add
        // an empty line and never advance, so the next blank beyond the width is taken and the
        // line becomes longer.
        if (corte == std::string::npos || corte == 0) corte = resto.find(' ', LarguraCabecalho);
        // A long run without blanks cannot be folded without changing the value, so it stays
        // whole.
        if (corte == std::string::npos) break;
        saida += resto.substr(0, corte) + "\r\n";
        resto = resto.substr(corte);  // the blank opens the continuation line
    }
    return saida + resto + "\r\n";
}

std::string Campo(const std::string& Nome, const std::string& Valor) { return Dobrar(Nome + ": " + Valor); }

// A parameter value: quoted when ASCII, else in the extended form name*=utf-8''%XX (RFC 2231).
std::string Parametro(const std::string& Nome, const std::string& Valor) {
    std::string v = SemQuebras(Valor);
    if (SoAsciiImprimivel(v)) return "; " + Nome + "=" + Aspas(v);
    // The bytes are escaped as they stand, in UTF-8, whatever character set the message uses.
    // "ação.pdf" becomes a%C3%A7%C3%A3o.pdf, which holds no blank at which Dobrar could split it.
    std::string saida = "; " + Nome + "*=utf-8''";
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            saida += static_cast<char>(c);
        } else {
            // Exactly enough for the percent sign, two digits and the terminating zero; c is
            // unsigned, so it cannot need more digits.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            saida += hex;
        }
    }
    return saida;
}

std::string DataRfc5322(TDateTime Data) {
    // The standard prescribes English names, so they are fixed here instead of being taken from
    // the locale.
    static constexpr const char* Dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int ano, mes, dia, hora, minuto, segundo, ms;
    DecodeDateTime(Data, ano, mes, dia, hora, minuto, segundo, ms);
    std::tm local{};
    local.tm_year = ano - 1900;
    local.tm_mon = mes - 1;
    local.tm_mday = dia;
    local.tm_hour = hora;
    local.tm_min = minuto;
    local.tm_sec = segundo;
    // Data is taken as local time. A negative value lets mktime find out whether daylight saving
    // applied on that date, which the offset depends on.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    long deslocamento = 0;
    std::tm confirmado{};
    // tm_gmtoff is in seconds and is reduced to minutes. If the system cannot convert the date,
    // the offset stays 0 and is written as +0000.
    if (t != static_cast<std::time_t>(-1) && localtime_r(&t, &confirmado)) deslocamento = confirmado.tm_gmtoff / 60;
    char texto[64];
    // The sign is written apart from the digits, hence labs: an offset of -210 minutes gives "-",
    // 03 and 30, that is -0330.
    std::snprintf(texto, sizeof texto, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", Dias[DayOfWeek(Data) - 1], dia,
                  Meses[mes - 1], ano, hora, minuto, segundo, deslocamento < 0 ? '-' : '+',
                  std::labs(deslocamento) / 60, std::labs(deslocamento) % 60);
    return texto;
}

// The Numero-th boundary of a message: the number keeps the boundaries of one message apart, the random part
// keeps them from turning up in any content.
std::string NovaFronteira(unsigned Numero) {
    const uint64_t alto = ValorAleatorio();
    const uint64_t aleatorio = alto << 32 | ValorAleatorio();
    char texto[64];
    // The underscore is not a base64 character, so the boundary cannot match a line of an encoded
    // content. With number 1 it is 25 characters long, well within the 70 that MIME allows.
    std::snprintf(texto, sizeof texto, "=_Part_%u_%016llx", Numero, static_cast<unsigned long long>(aleatorio));
    return texto;
}

struct TTipoPorExtensao {
    const char* Extensao;
    const char* Primario;
    const char* Secundario;
};
// Extensions must be in lower case here, because MimeTypeFromFileName lowers the one it looks up.
constexpr TTipoPorExtensao TiposPorExtensao[] = {
    {"pdf", "application", "pdf"},
    {"xml", "application", "xml"},
    {"txt", "text", "plain"},
    {"htm", "text", "html"},
    {"html", "text", "html"},
    {"csv", "text", "csv"},
    {"png", "image", "png"},
    {"jpg", "image", "jpeg"},
    {"jpeg", "image", "jpeg"},
    {"gif", "image", "gif"},
    {"bmp", "image", "bmp"},
    {"tif", "image", "tiff"},
    {"tiff", "image", "tiff"},
    {"svg", "image", "svg+xml"},
    {"zip", "application", "zip"},
    {"gz", "application", "gzip"},
    {"json", "application", "json"},
    {"rtf", "application", "rtf"},
    {"doc", "application", "msword"},
    {"xls", "application", "vnd.ms-excel"},
    {"docx", "application", "vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xlsx", "application", "vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
};

// Appends one part, and for a multipart its whole subtree, to Saida. Fronteiras is shared by the
// recursive calls, so nested multiparts get different numbers. Content, file name, disposition and
// ContentID of a multipart are not written.
void CodificarParte(const TParteMime& Parte, std::string& Saida, unsigned& Fronteiras) {
    if (Parte.IsMultipart()) {
        std::string fronteira = NovaFronteira(++Fronteiras);
        Saida += Campo("Content-Type", Parte.Primary + "/" + Parte.Secondary + "; boundary=" + Aspas(fronteira));
        if (!Parte.Description.empty())
            Saida += Campo("Content-Description", CodificarTextoCabecalho(Parte.Description, Parte.Charset));
        // The empty line ends the headers of this part; what follows is its body.
        Saida += "\r\n";
        for (const auto& sub : Parte.Parts) {
            Saida += "--" + fronteira + "\r\n";
            CodificarParte(*sub, Saida, Fronteiras);
            Saida += "\r\n";
        }
        // The two trailing hyphens mark the end of the multipart. One without sub-parts consists
        // of this line alone.
        Saida += "--" + fronteira + "--\r\n";
        return;
    }
    std::string tipo = Parte.Primary + "/" + Parte.Secondary;
    if (Parte.Primary == "text" && Parte.WriteCharset) tipo += "; charset=" + Aspas(MimeCharNomeMime(Parte.Charset));
    // The file name is given here and again in Content-Disposition, so a mail program that reads
    // just one of the two fields still finds it.
    if (!Parte.FileName.empty()) tipo += Parametro("name", Parte.FileName);
    Saida += Campo("Content-Type", tipo);
    Saida += Campo("Content-Transfer-Encoding", "base64");
    if (!Parte.Disposition.empty()) {
        std::string disposicao = Parte.Disposition;
        if (!Parte.FileName.empty()) disposicao += Parametro("filename", Parte.FileName);
        Saida += Campo("Content-Disposition", disposicao);
    }
    if (!Parte.Description.empty())
        Saida += Campo("Content-Description", CodificarTextoCabecalho(Parte.Description, Parte.Charset));
    if (!Parte.ContentID.empty()) Saida += Campo("Content-ID", "<" + SemQuebras(Parte.ContentID) + ">");
    Saida += "\r\n";
    // Conversion is limited to text parts: the bytes of a PDF or an image would be ruined by it.
    // It has to happen before base64, which hides the characters.
    bool converter = Parte.ConvertCharset && Parte.Primary == "text";
    Saida += Base64EmLinhas(converter ? ConverterParaMimeChar(Parte.Content, Parte.Charset) : Parte.Content);
}

std::string ListaEnderecos(const TStringList& Lista, TMimeChar Charset) {
    std::string saida;
    for (const std::string& entrada : Lista) {
        // Blank entries are skipped so that no stray commas arise. A list of nothing but blanks
        // gives "", on which EncodeMessage leaves out To and CC.
        if (Trim(entrada).empty()) continue;
        if (!saida.empty()) saida += ", ";
        saida += FormatarEnderecoMime(entrada, Charset);
    }
    return saida;
}

// A custom line "Name: value": addresses keep their form, other texts become encoded words when needed.
std::string LinhaPersonalizada(const std::string& Linha, TMimeChar Charset) {
    std::string linha = SemQuebras(Linha);
    size_t doisPontos = linha.find(':');
    // A plain ASCII line, or one without a colon to separate name and value, is just folded.
    if (doisPontos == std::string::npos || SoAsciiImprimivel(linha)) return Dobrar(linha);
    std::string nome = linha.substr(0, doisPontos), valor = Trim(linha.substr(doisPontos + 1));
    // An opening angle bracket marks the value as an address, where the display name may be
    // encoded but the address itself must stay readable.
    return Campo(nome, valor.find('<') != std::string::npos ? FormatarEnderecoMime(valor, Charset)
                                                            : CodificarTextoCabecalho(valor, Charset));
}

}  // namespace

std::string CodificarTextoCabecalho(const std::string& Texto, TMimeChar Charset) {
    std::string texto = SemQuebras(Texto);
    if (SoAsciiImprimivel(texto)) return texto;
    const std::string prefixo = "=?" + MimeCharNomeMime(Charset) + "?B?";
    // An encoded word may have 75 characters, including the prefix and the closing "?=". For utf-8
    // the prefix takes 10, leaving 63, so a word holds at most 45 bytes, which make 60 base64
    // characters.
    const size_t limite = 75 - prefixo.size() - 2;
    std::string saida, pedaco;
    auto fechar = [&] {
        if (pedaco.empty()) return;
        // Readers drop the blank between neighbouring encoded words, so it does not alter the
        // text, and it gives Dobrar a place to fold.
        if (!saida.empty()) saida += ' ';
        saida += prefixo + CodificarBase64(ConverterParaMimeChar(pedaco, Charset)) + "?=";
        pedaco.clear();
    };
    // Each encoded word holds whole characters only.
    for (size_t i = 0; i < texto.size();) {
        size_t n = std::min(TamanhoCaractere(static_cast<unsigned char>(texto[i])), texto.size() - i);
        std::string proximo = pedaco + texto.substr(i, n);
        // The size is measured after conversion, since the target set may need more or fewer bytes
        // than UTF-8. The check for an empty piece lets a character that is too long by itself
        // through instead of closing an empty word.
        if (!pedaco.empty() && (ConverterParaMimeChar(proximo, Charset).size() + 2) / 3 * 4 > limite) fechar();
        pedaco += texto.substr(i, n);
        i += n;
    }
    fechar();
    return saida;
}

std::string EnderecoSimples(const std::string& Entrada) {
    // The last brackets count, so one inside the display name does not mislead the search. Without
    // a pair in the right order the whole entry is the address.
    size_t abre = Entrada.rfind('<');
    size_t fecha = Entrada.rfind('>');
    if (abre != std::string::npos && fecha != std::string::npos && fecha > abre)
        return Trim(Entrada.substr(abre + 1, fecha - abre - 1));
    return Trim(Entrada);
}

std::string FormatarEnderecoMime(const std::string& Entrada, TMimeChar Charset) {
    std::string e = Trim(SemQuebras(Entrada));
    size_t abre = e.rfind('<');
    // An entry not in the form of name and bracketed address goes back merely trimmed. The search
    // comes first so that back() is not called on an empty text.
    if (abre == std::string::npos || e.back() != '>') return e;
    // Existing quotes are removed first, because Aspas below adds them anew and would otherwise
    // escape them.
    std::string nome = SemAspas(Trim(e.substr(0, abre)));
    std::string endereco = "<" + EnderecoSimples(e) + ">";
    if (Trim(nome).empty()) return endereco;
    if (SoAsciiImprimivel(nome)) return Aspas(nome) + " " + endereco;
    // Encoded words are not recognised inside quotes, so this name is written without them.
    return CodificarTextoCabecalho(nome, Charset) + " " + endereco;
}

// CharsetCode is not touched, so the chosen character set carries over to the next message.
void TCabecalhoMime::Clear() {
    From.clear();
    ToList.Clear();
    CCList.Clear();
    Subject.clear();
    ReplyTo.clear();
    Organization.clear();
    CustomHeaders.Clear();
    Date = DataZero;
    XMailer.clear();
    Priority = MP_unknown;
}

TParteMime& TParteMime::AddPart() {
    // The parent owns the part through a pointer, so the returned reference stays good when more
    // parts are added, for as long as the parent keeps it.
    Parts.push_back(std::make_unique<TParteMime>());
    return *Parts.back();
}

TParteMime& TParteMime::AddMultipart(const std::string& Subtipo) {
    TParteMime& parte = AddPart();
    parte.Primary = "multipart";
    parte.Secondary = Subtipo;
    return parte;
}

void TParteMime::MimeTypeFromFileName(const std::string& NomeArquivo) {
    size_t ponto = NomeArquivo.rfind('.');
    std::string extensao = ponto == std::string::npos ? "" : LowerCase(NomeArquivo.substr(ponto + 1));
    // The general type is set first and stays when the name has no dot or an unlisted extension.
    // "NOTA.PDF" gives application/pdf, and "dados.tar.gz" is judged by "gz" alone.
    Primary = "application";
    Secondary = "octet-stream";
    for (const TTipoPorExtensao& t : TiposPorExtensao)
        if (extensao == t.Extensao) {
            Primary = t.Primario;
            Secondary = t.Secundario;
        }
}

void TMimeMensagem::Clear() {
    Header.Clear();
    // The old tree is destroyed here, so references obtained from AddPart or AddMultipart must not
    // be used afterwards.
    MessagePart = std::make_unique<TParteMime>();
    Lines.clear();
}

// Returns a reference to Lines, so a caller that needs the text beyond the next call or Clear must
// copy it.
const std::string& TMimeMensagem::EncodeMessage() {
    const TMimeChar cs = Header.CharsetCode;
    std::string saida;
    if (!Trim(Header.From).empty()) saida += Campo("From", FormatarEnderecoMime(Header.From, cs));
    if (std::string to = ListaEnderecos(Header.ToList, cs); !to.empty()) saida += Campo("To", to);
    if (std::string cc = ListaEnderecos(Header.CCList, cs); !cc.empty()) saida += Campo("CC", cc);
    saida += Campo("Subject", CodificarTextoCabecalho(Header.Subject, cs));
    if (!Trim(Header.ReplyTo).empty()) {
        TStringList lista;
        std::string resto = Header.ReplyTo;
        // Addresses are separated by semicolons and the piece after the last one is added below.
        // "a;b;" yields "a", "b" and an empty entry that ListaEnderecos drops.
        for (size_t p; (p = resto.find(';')) != std::string::npos; resto.erase(0, p + 1)) lista.Add(resto.substr(0, p));
        lista.Add(resto);
        saida += Campo("Reply-To", ListaEnderecos(lista, cs));
    }
    if (!Trim(Header.Organization).empty())
        saida += Campo("Organization", CodificarTextoCabecalho(Header.Organization, cs));
    saida += Campo("Date", DataRfc5322(Header.Date != DataZero ? Header.Date : Now()));
    if (!Header.XMailer.empty()) saida += Campo("X-Mailer", CodificarTextoCabecalho(Header.XMailer, cs));
    // Indexed by the numeric value of Priority, so the order must match that of the enum.
    static constexpr const char* Prioridades[] = {"", "5 (Lowest)", "3 (Normal)", "1 (Highest)"};
    if (Header.Priority != MP_unknown) saida += Campo("X-Priority", Prioridades[Header.Priority]);
    for (const std::string& linha : Header.CustomHeaders) saida += LinhaPersonalizada(linha, cs);
    saida += "MIME-Version: 1.0\r\n";
    unsigned fronteiras = 0;
    // This has to come last: the headers of the root part complete the message header, and the
    // empty line written there ends it.
    CodificarParte(*MessagePart, saida, fronteiras);
    // The text is stored once it is complete, so an exception on the way, such as an unsupported
    // character set, leaves the previous Lines intact.
    Lines = std::move(saida);
    return Lines;
}
