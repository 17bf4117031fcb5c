#include "fiscal/xml/XmlComentarios.h"

#include <string>
#include <unordered_set>

#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/TextUtil.h"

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

enum class Trecho { Conteudo, Cdata, Retirado, Instrucao, FimComBrancos };

bool BrancoXML(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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
    if (Fim >= Texto.size() || (Texto[Fim] != '!' && Texto[Fim] != '?')) return Trecho::Conteudo;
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
// escaped character data.
void AcrescentarCdata(std::string& r, std::string_view Secao) {
    Secao.remove_prefix(9);
    if (Secao.ends_with("]]>")) Secao.remove_suffix(3);
    r += EscaparXML(Secao);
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
        if (t == Trecho::Conteudo) r.append(Texto.substr(De, Ate - De));
        if (t == Trecho::Cdata) AcrescentarCdata(r, Texto.substr(De, Ate - De));
        if (t == Trecho::FimComBrancos) AcrescentarFim(r, Texto.substr(De, Ate - De));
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
        if (t == Trecho::Conteudo) {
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
        if (t == Trecho::Conteudo || t == Trecho::FimComBrancos)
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
    // A start tag lies whole in the markup between the constructs taken out: a "<" is no character of any of them.
    Percorrer(Texto, [&](size_t De, size_t Ate, Trecho t) {
        if (t != Trecho::Conteudo) return true;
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
        tem = tem || t != Trecho::Conteudo;
        return !tem;
    });
    return tem;
}
