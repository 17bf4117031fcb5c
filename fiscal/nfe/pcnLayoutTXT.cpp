// Building a version's TXT template: the 4.00 lines, then the differences of each older version down to the one
// asked for, then upper-casing.
#include "fiscal/nfe/pcnLayoutTXT.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "fiscal/nfe/pcnLayoutTXT_tabelas.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

using namespace layout_txt;
using Linhas = std::vector<std::string>;

std::string_view Chave(std::string_view Linha) { return Linha.substr(0, Linha.find('|')); }

// The position of the line of that key. A key the tables name but the layout lacks is a fault of the tables.
Linhas::iterator Localizar(Linhas& linhas, std::string_view chave) {
    auto it = std::find_if(linhas.begin(), linhas.end(), [&](const std::string& l) { return Chave(l) == chave; });
    if (it == linhas.end()) throw std::logic_error("Linha do layout TXT inexistente: " + std::string(chave));
    return it;
}

void Aplicar(Linhas& linhas, const TDiferencas& diferencas) {
    for (const char* chave : diferencas.Removidas) linhas.erase(Localizar(linhas, chave));
    for (const char* linha : diferencas.Alteradas) *Localizar(linhas, Chave(linha)) = linha;
    for (const TLinhaPropria& propria : diferencas.Proprias) {
        const auto posicao = propria.Apos ? Localizar(linhas, propria.Apos) + 1 : linhas.begin();
        linhas.insert(posicao, propria.Linha);
    }
}

}  // namespace

TStringList CarregarLayoutTXT(const std::string& Versao) {
    // Newest first: each older version starts from the one before it here.
    struct TVersao {
        const char* Texto;
        const TDiferencas* Diferencas;
    };
    const TVersao versoes[] = {
        {"4.00", nullptr}, {"3.10", &Diferencas310()}, {"2.00", &Diferencas200()}, {"1.10", &Diferencas110()}};

    TStringList layout;
    const auto alvo =
        std::find_if(std::begin(versoes), std::end(versoes), [&](const TVersao& v) { return Versao == v.Texto; });
    if (alvo == std::end(versoes)) return layout;

    const auto base = Layout400();
    Linhas linhas(base.begin(), base.end());
    for (auto v = std::begin(versoes) + 1; v <= alvo; ++v) Aplicar(linhas, *v->Diferencas);
    for (const std::string& linha : linhas) layout.Add(UpperCase(linha));
    return layout;
}

}  // namespace nfe
