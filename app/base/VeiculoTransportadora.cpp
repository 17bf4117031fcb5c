#include "app/base/VeiculoTransportadora.h"

#include <algorithm>

#include "app/base/PlacaVeiculo.h"
#include "app/dados/EsquemaBanco.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

int Largura(const char* Tabela, const char* Coluna) { return TabelaEsquema(Tabela).Coluna(Coluna)->Tamanho; }

constexpr const char* CaixaUf = "UF VEICULO";

// The most characters the CT-e record and the MDF-e vehicle both take from "UF VEICULO".
int MaximoUf() { return std::min(Largura("notassai", "UFveiculo"), Largura("mdfe_veiculo", "uf")); }

std::string Uf(TDataSet& Transp) { return Transp.FieldByName("Ultacesso").AsString(); }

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

std::string RecusaVeiculoDaEmpresa(Tfrmmodule& Modulo, TDataSet& Transp) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active() || empresa.IsEmpty()) return {};
    const std::string cnpj = empresa.FieldByName("CNPJ").AsString();
    if (cnpj.empty() || Transp.FieldByName("CNPJ").AsString() != cnpj) return {};
    const size_t tamanho = Utf8Length(Uf(Transp));
    if (tamanho <= static_cast<size_t>(MaximoUf())) return {};
    return "\"" + std::string(CaixaUf) + "\" aceita no máximo " + std::to_string(MaximoUf()) + " caracteres (recebeu " +
           std::to_string(tamanho) + ")" +
           ": esta é a transportadora da empresa, que todo CT-e copia, e o CT-e e o MDF-e não levam mais do que isso.";
}

void ConferirVeiculoCopiado(TDataSet& Transp, const std::string& Documento) {
    const std::string placa = PlacaNormalizada(Transp.FieldByName("Usuario").AsString());
    if (!placa.empty())
        if (const std::string porque = PlacaQueNaoCabe(placa); !porque.empty())
            RecusarCopia(Transp, Documento, CaixaPlaca, porque);
    const std::string uf = Uf(Transp);
    if (const size_t tamanho = Utf8Length(uf); tamanho > static_cast<size_t>(MaximoUf()))
        RecusarCopia(Transp, Documento, CaixaUf,
                     "\"" + uf + "\" tem " + std::to_string(tamanho) +
                         " caracteres, e o CT-e e o MDF-e aceitam no máximo " + std::to_string(MaximoUf()));
}
