/*
 * Checks that a carrier row's plate and vehicle state can go into a fiscal document, and refuses
 * with a message the clerk can act on. Values are normalised first and then tested; the tests
 * return the reason as a clause, empty when the value fits, which the callers wrap either as a box
 * refusal or as an exception naming the carrier.
 */
#include "app/base/VeiculoTransportadora.h"

#include <algorithm>

#include "app/base/PlacaVeiculo.h"
#include "app/dados/EsquemaBanco.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The result of Coluna is dereferenced unchecked, so the table and column must exist in the
// schema.
int Largura(const char* Tabela, const char* Coluna) { return TabelaEsquema(Tabela).Coluna(Coluna)->Tamanho; }

// The most characters the CT-e record and the MDF-e vehicle both take from "UF VEICULO".
int MaximoUf() { return std::min(Largura("notassai", "UFveiculo"), Largura("mdfe_veiculo", "uf")); }

std::string Uf(TDataSet& Transp) { return UfVeiculoNormalizada(Transp.FieldByName("Ultacesso").AsString()); }

// What a document copying the carrier raises: Caixa is the box of the carriers window, Porque why its value does not
// fit.
[[noreturn]] void RecusarCopia(TDataSet& Transp, const std::string& Documento, const char* Caixa,
                               const std::string& Porque) {
    const std::string onde = "a caixa \"" + std::string(Caixa) + "\" da janela " + JanelaTransportadoras;
    throw EROZuException(Documento + " copia " + onde + " da transportadora " + Transp.FieldByName("Nome").AsString() +
                         " (CNPJ " + Transp.FieldByName("CNPJ").AsString() + "): " + Porque + ". Corrija " + onde +
                         " e tente de novo.");
}

}  // namespace

std::string UfVeiculoNormalizada(const std::string& Texto) { return UpperCase(Trim(Texto)); }

std::string UfVeiculoQueNaoCabe(const std::string& Uf) {
    // Counted in characters, as an accented letter takes two bytes in UTF-8. Length is tested
    // before validity, so "SP/MG" is refused for its 5 characters and not as an unknown state.
    const size_t tamanho = Utf8Length(Uf);
    if (tamanho > static_cast<size_t>(MaximoUf()))
        return "\"" + Uf + "\" tem " + std::to_string(tamanho) + " caracteres, e o CT-e e o MDF-e aceitam no máximo " +
               std::to_string(MaximoUf());
    if (Uf.empty() || UFValida(Uf)) return {};
    return "\"" + Uf +
           "\" não é a sigla de um estado, e o CT-e e o MDF-e levam a de um dos 27 estados, como SP ou MG, ou EX "
           "(exterior)";
}

TRegraTexto RegraUfVeiculo() {
    // The first function normalises, the second gives the refusal; an empty text means accepted.
    return {UfVeiculoNormalizada, [](const std::string& Uf) {
                const std::string porque = UfVeiculoQueNaoCabe(Uf);
                return porque.empty() ? porque : "\"" + std::string(CaixaUfVeiculo) + "\": " + porque + ".";
            }};
}

std::string RecusaUfVeiculo(TDataSet& Transp) { return RegraUfVeiculo().Recusa(Uf(Transp)); }

void ConferirVeiculoCopiado(TDataSet& Transp, const std::string& Documento) {
    const std::string placa = PlacaNormalizada(Transp.FieldByName("Usuario").AsString());
    // An empty plate is not tested. The plate comes before the state, so when both are wrong only
    // the plate is reported.
    if (!placa.empty())
        if (const std::string porque = PlacaQueNaoCabe(placa); !porque.empty())
            RecusarCopia(Transp, Documento, CaixaPlaca, porque);
    if (const std::string porque = UfVeiculoQueNaoCabe(Uf(Transp)); !porque.empty())
        RecusarCopia(Transp, Documento, CaixaUfVeiculo, porque);
}
