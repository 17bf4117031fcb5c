#include "platform/report/Medidas.h"

#include <QCoreApplication>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/rtl/TextUtil.h"

namespace {

// Device pixels per design pixel of the PDF writer (1200 dots per inch).
constexpr double EscalaMedida = 1200.0 / 96.0;

struct Familia {
    const char* nome;
    const char* desenho;
};
constexpr Familia Familias[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Lucida Console", "DejaVu Sans Mono"},
};

// Widths kept per font; a cache that grows past this (texts that never repeat) starts over.
constexpr size_t MaximoLarguras = 20000;

using TChaveFonte = std::tuple<std::string, int, bool, bool, bool>;  // family, pixel size, bold, italic, underline

struct TFonteMedida {
    TFonteCarregada Carregada;
    std::unordered_map<std::string, double> Larguras;
};

void EsvaziarCache();

// The fonts of this thread; emptied when the application ends, while the font system is still there. A cache that
// goes first (the thread ends, or the process exits before a static application is destroyed) withdraws that call,
// so that the application's end never reaches a cache no longer there.
struct TCacheFontes {
    std::map<TChaveFonte, std::unique_ptr<TFonteMedida>> Fontes;
    const QCoreApplication* Aplicacao = nullptr;
    ~TCacheFontes() {
        if (Aplicacao) qRemovePostRoutine(EsvaziarCache);
    }
};

TCacheFontes& Cache() {
    thread_local TCacheFontes cache;
    return cache;
}

void EsvaziarCache() {
    Cache().Fontes.clear();
    Cache().Aplicacao = nullptr;
}

int TamanhoPixels(const TFonte& Fonte, double Escala) {
    return std::max(1, static_cast<int>(std::lround(Fonte.Altura * Escala)));
}

TFonteMedida& FonteMedida(const TFonte& Fonte, double Escala) {
    TCacheFontes& cache = Cache();
    if (cache.Aplicacao != QCoreApplication::instance()) {
        cache.Fontes.clear();
        cache.Aplicacao = QCoreApplication::instance();
        if (cache.Aplicacao) qAddPostRoutine(EsvaziarCache);
    }
    const TChaveFonte chave{Fonte.Nome, TamanhoPixels(Fonte, Escala), Fonte.Negrito, Fonte.Italico, Fonte.Sublinhado};
    std::unique_ptr<TFonteMedida>& f = cache.Fontes[chave];
    if (!f) {
        const QFont qt = FonteQt(Fonte, Escala);
        f.reset(new TFonteMedida{{qt, QFontMetricsF(qt)}, {}});
    }
    return *f;
}

const QFontMetricsF& Metricas(const TFonte& Fonte) { return FonteMedida(Fonte, EscalaMedida).Carregada.Metricas; }

// The width of the text in design pixels, measured once per font and text.
double Largura(TFonteMedida& f, const std::string& Texto) {
    if (f.Larguras.size() >= MaximoLarguras) f.Larguras.clear();
    auto [posicao, nova] = f.Larguras.try_emplace(Texto, 0.0);
    if (nova) posicao->second = f.Carregada.Metricas.horizontalAdvance(QString::fromStdString(Texto)) / EscalaMedida;
    return posicao->second;
}

// Index just past the UTF-8 character that starts at i.
size_t ProximoCaractere(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

void QuebrarParagrafo(TFonteMedida& f, const std::string& paragrafo, double largura, std::vector<std::string>& linhas) {
    auto cabe = [&](const std::string& s) { return Largura(f, s) <= largura + 1e-6; };
    std::string resto = TrimRight(paragrafo);
    if (resto.empty() || cabe(resto)) {
        linhas.push_back(resto);
        return;
    }
    while (!resto.empty()) {
        if (cabe(resto)) {
            linhas.push_back(resto);
            return;
        }
        // The longest prefix ending at a blank that fits; else as many characters as fit (at least one).
        size_t corteBranco = std::string::npos, corteCaractere = 0;
        for (size_t i = 0; i < resto.size(); i = ProximoCaractere(resto, i)) {
            size_t fim = ProximoCaractere(resto, i);
            if (!cabe(resto.substr(0, fim))) break;
            corteCaractere = fim;
            if (fim < resto.size() && resto[fim] == ' ') corteBranco = fim;
        }
        size_t corte = corteBranco != std::string::npos ? corteBranco
                       : corteCaractere > 0             ? corteCaractere
                                                        : ProximoCaractere(resto, 0);
        linhas.push_back(TrimRight(resto.substr(0, corte)));
        resto = TrimLeft(resto.substr(corte));
    }
}

}  // namespace

std::string FamiliaDesenho(const std::string& Nome) {
    for (const auto& f : Familias)
        if (SameText(Nome, f.nome)) return f.desenho;
    return Nome;
}

QFont FonteQt(const TFonte& Fonte, double Escala) {
    QFont f(QString::fromStdString(FamiliaDesenho(Fonte.Nome)));
    f.setPixelSize(TamanhoPixels(Fonte, Escala));
    f.setBold(Fonte.Negrito);
    f.setItalic(Fonte.Italico);
    f.setUnderline(Fonte.Sublinhado);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

const TFonteCarregada& FonteCarregada(const TFonte& Fonte, double Escala) {
    return FonteMedida(Fonte, Escala).Carregada;
}

double LarguraTexto(const TFonte& Fonte, const std::string& Texto) {
    return Largura(FonteMedida(Fonte, EscalaMedida), Texto);
}

double AlturaLinha(const TFonte& Fonte) { return Metricas(Fonte).lineSpacing() / EscalaMedida; }

double Ascendente(const TFonte& Fonte) { return Metricas(Fonte).ascent() / EscalaMedida; }

std::vector<std::string> QuebrarLinhas(const TFonte& Fonte, const std::string& Texto, double Largura) {
    TFonteMedida& f = FonteMedida(Fonte, EscalaMedida);
    std::vector<std::string> linhas;
    std::string texto = StringReplace(StringReplace(Texto, "\r\n", "\n"), "\r", "\n");
    size_t inicio = 0;
    while (true) {
        size_t fim = texto.find('\n', inicio);
        QuebrarParagrafo(f, texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio), Largura,
                         linhas);
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    return linhas;
}

std::string CortarTexto(const TFonte& Fonte, const std::string& Texto, double LarguraMaxima) {
    TFonteMedida& f = FonteMedida(Fonte, EscalaMedida);
    auto cabe = [&](size_t fim) { return Largura(f, Texto.substr(0, fim)) <= LarguraMaxima + 1e-6; };
    if (cabe(Texto.size())) return Texto;
    size_t corte = 0;
    for (size_t fim = ProximoCaractere(Texto, 0); fim <= Texto.size() && cabe(fim); fim = ProximoCaractere(Texto, fim))
        corte = fim;
    return Texto.substr(0, corte);
}
