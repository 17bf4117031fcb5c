#include "fiscal/xml/XmlComentarios.h"

#include <string>
#include <unordered_set>

#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlEntidades.h"

namespace {

constexpr size_t NaoEncontrado = std::string_view::npos;

bool Comeca(std::string_view Texto, size_t Pos, std::string_view Marca) {
    return Texto.substr(Pos, Marca.size()) == Marca;
}

// Just past Fim, searched from De; the end of the text when Fim never comes.
size_t Apos(std::string_view Texto, size_t De, std::string_view Fim) {
    const size_t p = Texto.find(Fim, De);
    return p == NaoEncontrado ? Texto.size() : p + Fim.size();
}

// Just past the document type declaration that starts at De: its ">" outside quotes and outside the internal
// subset, whose declarations and comments may hold any of those characters.
size_t AposDeclaracaoDeTipo(std::string_view Texto, size_t De) {
    int colchetes = 0;
    for (size_t i = De + 2; i < Texto.size();) {
        const char c = Texto[i];
        if (c == '"' || c == '\'') {
            i = Apos(Texto, i + 1, std::string_view(&c, 1));
        } else if (Comeca(Texto, i, "<!--")) {
            i = Apos(Texto, i + 4, "-->");
        } else if (Comeca(Texto, i, "<?")) {
            i = Apos(Texto, i + 2, "?>");
        } else {
            if (c == '[') ++colchetes;
            if (c == ']' && colchetes > 0) --colchetes;
            if (c == '>' && colchetes == 0) return i + 1;
            ++i;
        }
    }
    return Texto.size();
}

// Conteudo: character data and the end tags written as the canonical form writes them (with whatever is no markup
// at all). Abertura: a start tag, from its "<" to its ">", however written. Instrucao: a processing instruction, taken
// out like a comment but where a copy asks to keep it.
enum class Trecho { Conteudo, Cdata, Retirado, Instrucao, FimComBrancos, Abertura };

bool BrancoXML(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool FimDoNome(char c) { return BrancoXML(c) || c == '>' || c == '/' || c == '<' || c == '='; }

size_t SaltarBrancosXML(std::string_view Texto, size_t De) {
    while (De < Texto.size() && BrancoXML(Texto[De])) ++De;
    return De;
}

// Walks the start tag whose "<" stands at Pos: Nome(name) once, then Atributo(name, value as written between its
// quotes) for each attribute. Just past its ">", with Vazio telling "/>"; npos when no well-formed start tag
// starts there (a value never holds "<", so a quote left open ends the walk at the next tag).
template <class N, class A>
size_t PercorrerAbertura(std::string_view Texto, size_t Pos, bool& Vazio, N Nome, A Atributo) {
    size_t p = Pos + 1;
    while (p < Texto.size() && !FimDoNome(Texto[p])) ++p;
    if (p == Pos + 1) return NaoEncontrado;
    Nome(Texto.substr(Pos + 1, p - Pos - 1));
    for (;;) {
        const size_t depois = SaltarBrancosXML(Texto, p);
        if (depois >= Texto.size()) return NaoEncontrado;
        Vazio = Texto[depois] == '/';
        if (Texto[depois] == '>') return depois + 1;
        if (Vazio) return Comeca(Texto, depois, "/>") ? depois + 2 : NaoEncontrado;
        if (depois == p) return NaoEncontrado;  // XML wants a blank before each attribute
        p = depois;
        while (p < Texto.size() && !FimDoNome(Texto[p])) ++p;
        const std::string_view nome = Texto.substr(depois, p - depois);
        const size_t igual = SaltarBrancosXML(Texto, p);
        if (nome.empty() || igual >= Texto.size() || Texto[igual] != '=') return NaoEncontrado;
        const size_t aspas = SaltarBrancosXML(Texto, igual + 1);
        if (aspas >= Texto.size() || (Texto[aspas] != '"' && Texto[aspas] != '\'')) return NaoEncontrado;
        const size_t fecha = Texto.find_first_of(Texto[aspas] == '"' ? "\"<" : "'<", aspas + 1);
        if (fecha == NaoEncontrado || Texto[fecha] == '<') return NaoEncontrado;
        Atributo(nome, Texto.substr(aspas + 1, fecha - aspas - 1));
        p = fecha + 1;
    }
}

// The escapes of the canonical form: in a text and a value, or in a value only.
struct TEscape {
    char Caractere;
    const char* Texto;
    bool SoEmValor;
};
constexpr TEscape Escapes[] = {{'&', "&amp;", false},  {'<', "&lt;", false},  {'>', "&gt;", false},
                               {'\r', "&#xD;", false}, {'"', "&quot;", true}, {'\t', "&#x9;", true},
                               {'\n', "&#xA;", true}};

// A character XML reads (one byte, or a reference's character) as the canonical form writes it in a value or in a
// text.
void AcrescentarEscapado(std::string& r, std::string_view Caractere, bool EmValor) {
    for (const TEscape& e : Escapes)
        if (Caractere.size() == 1 && Caractere[0] == e.Caractere && (EmValor || !e.SoEmValor)) {
            r += e.Texto;
            return;
        }
    r += Caractere;
}

// Character data or an attribute's value as XML reads it, written as the canonical form writes it: line ends
// (CR LF, a lone CR) as LF, and in a value each blank written (a line end counted once) as a space; references to
// characters as the characters, but those it escapes. An unreadable reference stays as written, and so does a ">"
// written in a text (the texts are not told from the end tags between them); in a value it is escaped, so that every
// ">" of a start tag in the text searched is its end.
void AcrescentarCanonico(std::string& r, std::string_view Texto, bool EmValor) {
    for (size_t i = 0; i < Texto.size();) {
        const size_t p = Texto.find_first_of(EmValor ? "\r\n\t&>\"" : "\r&", i);
        r.append(Texto.substr(i, p == NaoEncontrado ? NaoEncontrado : p - i));
        if (p == NaoEncontrado) return;
        const char c = Texto[p];
        i = p + 1;
        if (c == '\r' && i < Texto.size() && Texto[i] == '\n') ++i;
        if (c == '&') {
            if (const auto referencia = ReferenciaXML(Texto, p)) {
                AcrescentarEscapado(r, referencia->Texto, EmValor);
                i = referencia->Fim;
            } else {
                r += '&';
            }
        } else if (EmValor && c != '>' && c != '"') {
            r += ' ';
        } else {
            AcrescentarEscapado(r, c == '\r' ? "\n" : std::string_view(&c, 1), EmValor);
        }
    }
}

// A start tag as the canonical form writes it: its name, and each attribute after one space, its value in double
// quotes. The attributes keep their order, and an empty element's tag stays one ("<a b='1' />" as "<a b=\"1\"/>"):
// the parts of outside text the readers keep are copied from this text.
void AcrescentarAbertura(std::string& r, std::string_view Marca) {
    bool vazio = false;
    PercorrerAbertura(
        Marca, 0, vazio, [&](std::string_view Nome) { r.append(1, '<').append(Nome); },
        [&](std::string_view Nome, std::string_view Valor) {
            r.append(1, ' ').append(Nome).append("=\"");
            AcrescentarCanonico(r, Valor, true);
            r += '"';
        });
    r += vazio ? "/>" : ">";
}

// Whether the part is written as RetirarComentariosXML writes it.
bool JaCanonico(std::string_view Parte, Trecho t) {
    if (t != Trecho::Conteudo && t != Trecho::Abertura) return false;
    if (t == Trecho::Conteudo && Parte.find_first_of("\r&") == NaoEncontrado) return true;
    thread_local std::string escrito;
    escrito.clear();
    if (t == Trecho::Abertura)
        AcrescentarAbertura(escrito, Parte);
    else
        AcrescentarCanonico(escrito, Parte, false);
    return escrito == Parte;
}

// Just past the end tag that starts at Pos when blanks stand between its name and its ">" ("</vNF >", as XML
// allows); npos for any other tag.
size_t FimDaMarcaComBrancos(std::string_view Texto, size_t Pos) {
    size_t p = Pos + 2;
    while (p < Texto.size() && !BrancoXML(Texto[p]) && Texto[p] != '>' && Texto[p] != '<') ++p;
    if (p == Pos + 2 || p >= Texto.size() || !BrancoXML(Texto[p])) return NaoEncontrado;
    while (p < Texto.size() && BrancoXML(Texto[p])) ++p;
    return p < Texto.size() && Texto[p] == '>' ? p + 1 : NaoEncontrado;
}

// The kind of construct starting at the "<" at Pos, and where it ends.
Trecho Classificar(std::string_view Texto, size_t Pos, size_t& Fim) {
    Fim = Pos + 1;
    if (Fim < Texto.size() && Texto[Fim] == '/') {
        const size_t fim = FimDaMarcaComBrancos(Texto, Pos);
        if (fim == NaoEncontrado) return Trecho::Conteudo;
        Fim = fim;
        return Trecho::FimComBrancos;
    }
    // Every construct taken out starts "<!" or "<?"; an element's tag is told by its second character alone.
    if (Fim >= Texto.size()) return Trecho::Conteudo;
    if (Texto[Fim] != '!' && Texto[Fim] != '?') {
        bool vazio = false;
        const size_t fim = PercorrerAbertura(
            Texto, Pos, vazio, [](std::string_view) {}, [](std::string_view, std::string_view) {});
        if (fim == NaoEncontrado) return Trecho::Conteudo;
        Fim = fim;
        return Trecho::Abertura;
    }
    if (Comeca(Texto, Pos, "<!--")) {
        Fim = Apos(Texto, Pos + 4, "-->");
        return Trecho::Retirado;
    }
    if (Comeca(Texto, Pos, "<?")) {
        Fim = Apos(Texto, Pos + 2, "?>");
        return Trecho::Instrucao;
    }
    if (Comeca(Texto, Pos, "<![CDATA[")) {
        Fim = Apos(Texto, Pos + 9, "]]>");
        return Trecho::Cdata;
    }
    if (Comeca(Texto, Pos, "<!DOCTYPE")) {
        Fim = AposDeclaracaoDeTipo(Texto, Pos);
        return Trecho::Retirado;
    }
    return Trecho::Conteudo;
}

// Calls Parte(from, to, kind) for consecutive parts of the text; stops early when Parte returns false. A
// CDATA part spans its markers.
template <class F>
void Percorrer(std::string_view Texto, F Parte) {
    size_t copiado = 0;
    for (size_t lt = Texto.find('<'); lt != NaoEncontrado; lt = Texto.find('<', lt)) {
        size_t fim = 0;
        const Trecho t = Classificar(Texto, lt, fim);
        if (t != Trecho::Conteudo) {
            if (!Parte(copiado, lt, Trecho::Conteudo) || !Parte(lt, fim, t)) return;
            copiado = fim;
        }
        lt = fim;
    }
    Parte(copiado, Texto.size(), Trecho::Conteudo);
}

// The characters of a CDATA section (from "<![CDATA[" to "]]>", or to the end of a section never closed) as
// character data is written: escaped, its line ends as LF.
void AcrescentarCdata(std::string& r, std::string_view Secao) {
    Secao.remove_prefix(9);
    if (Secao.ends_with("]]>")) Secao.remove_suffix(3);
    for (size_t i = 0; i < Secao.size(); ++i) {
        if (Secao[i] == '\r' && i + 1 < Secao.size() && Secao[i + 1] == '\n') ++i;
        AcrescentarEscapado(r, Secao[i] == '\r' ? "\n" : Secao.substr(i, 1), false);
    }
}

// An end tag with blanks before its ">" as the canonical form writes it: "</name>".
void AcrescentarFim(std::string& r, std::string_view Marca) {
    size_t nome = 2;
    while (!BrancoXML(Marca[nome])) ++nome;
    r.append(Marca.substr(0, nome)).append(1, '>');
}

}  // namespace

std::string RetirarComentariosXML(std::string_view Texto) {
    std::string r;
    r.reserve(Texto.size());
    Percorrer(Texto, [&](size_t De, size_t Ate, Trecho t) {
        const std::string_view parte = Texto.substr(De, Ate - De);
        if (t == Trecho::Conteudo) AcrescentarCanonico(r, parte, false);
        if (t == Trecho::Cdata) AcrescentarCdata(r, parte);
        if (t == Trecho::FimComBrancos) AcrescentarFim(r, parte);
        if (t == Trecho::Abertura) AcrescentarAbertura(r, parte);
        return true;
    });
    return r;
}

TXmlParaCopia XmlParaCopia(std::string_view Texto, bool ComInstrucoes) {
    TXmlParaCopia r;
    r.Texto.reserve(Texto.size());
    r.Busca.reserve(Texto.size());
    Percorrer(Texto, [&](size_t De, size_t Ate, Trecho t) {
        if (t == Trecho::Retirado || (t == Trecho::Instrucao && !ComInstrucoes)) return true;
        const std::string_view parte = Texto.substr(De, Ate - De);
        if (t == Trecho::FimComBrancos) {
            AcrescentarFim(r.Texto, parte);
            AcrescentarFim(r.Busca, parte);
            return true;
        }
        r.Texto.append(parte);
        if (t == Trecho::Conteudo || t == Trecho::Abertura) {
            r.Busca.append(parte);
        } else if (t == Trecho::Instrucao) {
            r.Busca.append(parte.size(), ' ');
        } else {
            const size_t fim = parte.ends_with("]]>") ? 3 : 0;
            r.Busca.append(parte.substr(0, 9))
                .append(parte.size() - 9 - fim, ' ')
                .append(parte.substr(parte.size() - fim));
        }
        return true;
    });
    return r;
}

std::string SoMarcacaoXML(std::string_view Texto) {
    std::string r;
    r.reserve(Texto.size());
    Percorrer(Texto, [&](size_t De, size_t Ate, Trecho t) {
        if (t == Trecho::Conteudo || t == Trecho::FimComBrancos || t == Trecho::Abertura)
            r.append(Texto.substr(De, Ate - De));
        else
            r.append(Ate - De, ' ');
        return true;
    });
    return r;
}

std::optional<TMarcacaoDemais> MarcacaoDemais(std::string_view Texto, size_t MaximoDeAtributos, size_t MaximoDeNomes) {
    std::optional<TMarcacaoDemais> achado;
    std::unordered_set<std::string_view> nomes;
    const auto contar = [&](std::string_view Nome) {
        if (!achado && !Nome.empty() && nomes.insert(Nome).second && nomes.size() > MaximoDeNomes)
            achado = TMarcacaoDemais{std::string(Nome), 0};
    };
    // A start tag lies whole in the markup between the constructs taken out (a "<" is no character of any of them),
    // as a part of its own when it is well formed.
    Percorrer(Texto, [&](size_t De, size_t Ate, Trecho t) {
        if (t != Trecho::Conteudo && t != Trecho::Abertura) return true;
        const std::string_view parte = Texto.substr(De, Ate - De);
        for (size_t lt = parte.find('<'); lt != NaoEncontrado && !achado; lt = parte.find('<', lt)) {
            size_t p = ++lt;
            while (p < parte.size() && !BrancoXML(parte[p]) && parte[p] != '>' && parte[p] != '/' && parte[p] != '<')
                ++p;
            // An end tag's name is empty here, and its start tag's counted.
            const std::string_view nome = parte.substr(lt, p - lt);
            contar(nome);
            // Each attribute has one "=" outside the quotes of the values, its name the word before it (XML allows
            // blanks around the "="); a namespace declaration's value is a name too.
            size_t atributos = 0, palavra = p, fimDaPalavra = p;
            std::string_view atributo;
            for (; p < parte.size() && parte[p] != '>' && parte[p] != '<'; ++p) {
                const char c = parte[p];
                if (c == '=') {
                    ++atributos;
                    atributo = parte.substr(palavra, fimDaPalavra - palavra);
                    contar(atributo);
                } else if (c == '"' || c == '\'') {
                    const size_t fecha = parte.find(c, p + 1);
                    if (fecha == NaoEncontrado) break;
                    if (atributo == "xmlns" || atributo.starts_with("xmlns:"))
                        contar(parte.substr(p + 1, fecha - p - 1));
                    atributo = {};
                    p = fecha;
                } else if (!BrancoXML(c)) {
                    if (fimDaPalavra != p) palavra = p;
                    fimDaPalavra = p + 1;
                }
            }
            // A tag of too many attributes is named for them, though its names passed the other limit first.
            if (atributos > MaximoDeAtributos) achado = TMarcacaoDemais{std::string(nome), atributos};
            lt = p;
        }
        return !achado;
    });
    return achado;
}

bool TemComentariosXML(std::string_view Texto) {
    bool tem = false;
    Percorrer(Texto, [&](size_t, size_t, Trecho t) {
        tem = tem || (t != Trecho::Conteudo && t != Trecho::Abertura);
        return !tem;
    });
    return tem;
}

bool TextoCanonicoXML(std::string_view Texto) {
    bool canonico = true;
    Percorrer(Texto, [&](size_t De, size_t Ate, Trecho t) {
        canonico = canonico && JaCanonico(Texto.substr(De, Ate - De), t);
        return canonico;
    });
    return canonico;
}
