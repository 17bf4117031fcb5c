#include "app/mdfe/ManifestoNoServidor.h"

#include <optional>
#include <utility>

#include "app/base/Arredondamento.h"
#include "app/base/TextoQt.h"
#include "app/mdfe/PesoCarga.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

void TravarManifesto(TConexaoBanco& Conexao, const QVariant& Id, const std::string& Numero) {
    const auto linhas = Conexao.Consultar("SELECT `nummdfe` FROM `mdfe` WHERE `id` = ? FOR UPDATE", {Id});
    if (linhas.empty() || linhas[0][0].toString().toStdString() != Numero)
        throw EROZuException("O MDF-e " + Numero +
                             " não está mais gravado no servidor como a mesa o mostra: foi excluído ou alterado em "
                             "outra estação. Nada foi gravado.");
}

TCargaGuardada CargaGuardada(TConexaoBanco& Conexao, const std::string& Numero) {
    TCargaGuardada carga;
    for (const auto& l : Conexao.Consultar(
             "SELECT `nf`, `chave`, `VALORNF`, `PESOB` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`", {Q(Numero)})) {
        carga.Valor = ArredondaR2(carga.Valor + ArredondaR2(l[2].toDouble()));
        const std::string peso = l[3].toString().toStdString();
        const std::optional<double> p = LerPeso(peso);
        if (!p)
            throw EPesoDaLinha("O peso bruto '" + peso + "' do CTE " + l[0].toString().toStdString() +
                               " não é um número válido.");
        carga.Peso += *p;
        carga.Chaves.push_back(l[1].toString().toStdString());
    }
    return carga;
}

void GravarTotaisCarga(TConexaoBanco& Conexao, const QVariant& Id, const TCargaGuardada& Carga) {
    Conexao.Executar("UPDATE `mdfe` SET `nf1a` = ?, `pesobruto` = ? WHERE `id` = ?",
                     {Carga.Valor, Q(TextoPeso(Carga.Peso)), Id});
}

void UnirAoVeiculoGuardado(TDataSet& Veiculo, const std::string& Numero) {
    if (!Veiculo.Active() || Veiculo.State() != TDataSetState::dsInsert) return;
    const auto guardado = Veiculo.Conexao().Consultar(
        "SELECT `id` FROM `mdfe_veiculo` WHERE `num_mdfe` = ? ORDER BY `id` LIMIT 1", {Q(Numero)});
    if (guardado.empty()) return;
    std::vector<std::pair<int, QVariant>> digitados;
    for (int i = 0; i < Veiculo.FieldCount(); ++i) {
        const std::string& nome = Veiculo.FieldDefs()[i].Nome;
        const QVariant valor = Veiculo.Fields(i).Value();
        if (nome != "id" && nome != "num_mdfe" && !valor.isNull()) digitados.emplace_back(i, valor);
    }
    Veiculo.Cancel();
    if (digitados.empty()) return;
    Veiculo.Refresh();
    if (!Veiculo.Locate("id", {guardado[0][0]}))
        throw EROZuException("O veículo do MDF-e " + Numero + " gravado no servidor não pôde ser lido; nada foi gravado.");
    Veiculo.Edit();
    for (const auto& [i, valor] : digitados) Veiculo.Fields(i).SetValue(valor);
}
