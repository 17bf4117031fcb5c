#include "fiscal/xml/XmlComentarios.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool Comeca(std::string_view Texto, size_t Pos, std::string_view Marca) {
    return Texto.substr(Pos, Marca.size()) == Marca;
}

// Just past Fim, searched from De; the end of the text when Fim never comes.
size_t Apos(std::string_view Texto, size_t De, std::string_view Fim) {
    const size_t p = Texto.find(Fim, De);
    return p == npos ? Texto.size() : p + Fim.size();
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

enum class Trecho { Conteudo, Cdata, Retirado };

// The kind of construct starting at the "<" at Pos, and where it ends.
Trecho Classificar(std::string_view Texto, size_t Pos, size_t& Fim) {
    if (Comeca(Texto, Pos, "<!--")) {
        Fim = Apos(Texto, Pos + 4, "-->");
        return Trecho::Retirado;
    }
    if (Comeca(Texto, Pos, "<?")) {
        Fim = Apos(Texto, Pos + 2, "?>");
        return Trecho::Retirado;
    }
    if (Comeca(Texto, Pos, "<![CDATA[")) {
        Fim = Apos(Texto, Pos + 9, "]]>");
        return Trecho::Cdata;
    }
    if (Comeca(Texto, Pos, "<!DOCTYPE")) {
        Fim = AposDeclaracaoDeTipo(Texto, Pos);
        return Trecho::Retirado;
    }
    Fim = Pos + 1;
    return Trecho::Conteudo;
}

// Calls Parte(from, to, kept) for consecutive parts of the text; stops early when Parte returns false.
template <class F>
void Percorrer(std::string_view Texto, F Parte) {
    size_t copiado = 0;
    for (size_t lt = Texto.find('<'); lt != npos; lt = Texto.find('<', lt)) {
        size_t fim = 0;
        const Trecho t = Classificar(Texto, lt, fim);
        if (t == Trecho::Retirado) {
            if (!Parte(copiado, lt, true) || !Parte(lt, fim, false)) return;
            copiado = fim;
        }
        lt = fim;
    }
    Parte(copiado, Texto.size(), true);
}

}  // namespace

std::string RetirarComentariosXML(std::string_view Texto) {
    std::string r;
    r.reserve(Texto.size());
    Percorrer(Texto, [&](size_t De, size_t Ate, bool Mantido) {
        if (Mantido) r.append(Texto.substr(De, Ate - De));
        return true;
    });
    return r;
}

bool TemComentariosXML(std::string_view Texto) {
    bool tem = false;
    Percorrer(Texto, [&](size_t, size_t, bool Mantido) {
        tem = tem || !Mantido;
        return !tem;
    });
    return tem;
}
