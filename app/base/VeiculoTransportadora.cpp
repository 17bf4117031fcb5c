#include "app/base/VeiculoTransportadora.h"

#include <algorithm>
#include <optional>

#include "app/dados/EsquemaBanco.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

int Largura(const char* Tabela, const char* Coluna) { return TabelaEsquema(Tabela).Coluna(Coluna)->Tamanho; }

// A box of the carriers window and the most characters the CT-e record and the MDF-e vehicle both take from it.
struct TCaixaVeiculo {
    const char* Coluna;
    const char* Caixa;
    int Maximo;
};

const TCaixaVeiculo (&Caixas())[2] {
    static const TCaixaVeiculo caixas[] = {
        {"Usuario", "PLACA", std::min(Largura("notassai", "PlacaVeiculo"), Largura("mdfe_veiculo", "placa"))},
        {"Ultacesso", "UF VEICULO", std::min(Largura("notassai", "UFveiculo"), Largura("mdfe_veiculo", "uf"))},
    };
    return caixas;
}

// The first box whose value the documents cannot take, with its value's length.
std::optional<std::pair<TCaixaVeiculo, size_t>> Excedente(TDataSet& Transp) {
    for (const TCaixaVeiculo& c : Caixas()) {
        const size_t tamanho = Utf8Length(Transp.FieldByName(c.Coluna).AsString());
        if (tamanho > static_cast<size_t>(c.Maximo)) return std::pair{c, tamanho};
    }
    return std::nullopt;
}

}  // namespace

std::string RecusaVeiculoDaEmpresa(Tfrmmodule& Modulo, TDataSet& Transp) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active() || empresa.IsEmpty()) return {};
    const std::string cnpj = empresa.FieldByName("CNPJ").AsString();
    if (cnpj.empty() || Transp.FieldByName("CNPJ").AsString() != cnpj) return {};
    const auto excedente = Excedente(Transp);
    if (!excedente) return {};
    const auto& [caixa, tamanho] = *excedente;
    return "\"" + std::string(caixa.Caixa) + "\" aceita no máximo " + std::to_string(caixa.Maximo) +
           " caracteres (recebeu " + std::to_string(tamanho) + ")" +
           ": esta é a transportadora da empresa, que todo CT-e copia, e o CT-e e o MDF-e não levam mais do que isso.";
}

void ConferirVeiculoCopiado(TDataSet& Transp, const std::string& Documento) {
    const auto excedente = Excedente(Transp);
    if (!excedente) return;
    const auto& [caixa, tamanho] = *excedente;
    const std::string onde = "a caixa \"" + std::string(caixa.Caixa) + "\" da janela " + JanelaTransportadoras;
    throw EROZuException(Documento + " copia " + onde + " da transportadora " + Transp.FieldByName("Nome").AsString() +
                         " (CNPJ " + Transp.FieldByName("CNPJ").AsString() + "): \"" +
                         Transp.FieldByName(caixa.Coluna).AsString() + "\" tem " + std::to_string(tamanho) +
                         " caracteres, e o CT-e e o MDF-e aceitam no máximo " + std::to_string(caixa.Maximo) +
                         ". Corrija " + onde + " e tente de novo.");
}
