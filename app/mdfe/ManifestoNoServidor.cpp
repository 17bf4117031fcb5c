/*
 * Guards each write of a manifest against other workstations by locking its row, reading again
 * what the server holds and undoing the desk's state on failure. EmTransacaoManifesto sets the
 * order: memory snapshots, then inside the transaction the lock (TravarManifesto), the vehicle
 * merge (UnirAoVeiculoGuardado), the pending rereads and the caller's steps. CargaGuardada and
 * GravarTotaisCarga form a pair: one adds up the stored lines, the other writes the sums to the
 * header row.
 */
#include "app/mdfe/ManifestoNoServidor.h"

#include <optional>
#include <utility>

#include "app/base/Arredondamento.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/mdfe/PesoCarga.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// Added to the failure of a write of the manifest, whose datasets go back to what they showed before.
constexpr const char* NaoGravado =
    " A mesa mostra o que havia antes desta ação, com o que foi digitado; o MDF-e será lido de novo do servidor "
    "antes da próxima gravação.";

}  // namespace

void TravarManifesto(TConexaoBanco& Conexao, const QVariant& Id, const std::string& Numero) {
    const auto linhas = Conexao.Consultar("SELECT `nummdfe` FROM `mdfe` WHERE `id` = ? FOR UPDATE", {Id});
    // The number is compared as well as the key, so a row that still exists but was renumbered is
    // refused like a deleted one.
    if (linhas.empty() || linhas[0][0].toString().toStdString() != Numero)
        throw EROZuException("O MDF-e " + Numero +
                             " não está mais gravado no servidor como a mesa o mostra: foi excluído ou alterado em "
                             "outra estação. Nada foi gravado.");
}

TCargaGuardada CargaGuardada(TConexaoBanco& Conexao, const std::string& Numero) {
    TCargaGuardada carga;
    for (const auto& l :
         Conexao.Consultar("SELECT `nf`, `chave`, `VALORNF`, `PESOB` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`",
                           {Q(Numero)})) {
        // Each value is rounded before it is added, so the total equals the sum of the cents
        // shown: two lines of 10.004 give 20.00, not the 20.01 of rounding 20.008. The outer
        // rounding keeps binary residue from building up.
        carga.Valor = ArredondaR2(carga.Valor + ArredondaR2(l[2].toDouble()));
        const std::string peso = l[3].toString().toStdString();
        // A null or blank weight also fails here, so one such line stops the whole reading instead
        // of counting as zero.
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
    // The value goes as a number but the weight as text with a comma, 1234.5 becoming "1234,5".
    // TextoPeso also removes the residue left by adding the weights.
    Conexao.Executar("UPDATE `mdfe` SET `nf1a` = ?, `pesobruto` = ? WHERE `id` = ?",
                     {Carga.Valor, Q(TextoPeso(Carga.Peso)), Id});
}

void UnirAoVeiculoGuardado(TDataSet& Veiculo, const std::string& Numero) {
    // Only a row being inserted can duplicate the stored vehicle; one being edited already is that
    // row.
    if (!Veiculo.Active() || Veiculo.State() != TDataSetState::dsInsert) return;
    const auto guardado = Veiculo.Conexao().Consultar(
        "SELECT `id` FROM `mdfe_veiculo` WHERE `num_mdfe` = ? ORDER BY `id` LIMIT 1", {Q(Numero)});
    if (guardado.empty()) return;
    std::vector<std::pair<int, QVariant>> digitados;
    for (int i = 0; i < Veiculo.FieldCount(); ++i) {
        const std::string& nome = Veiculo.FieldDefs()[i].Nome;
        const QVariant valor = Veiculo.Fields(i).Value();
        // The key and the link stay those of the stored row. Null fields are skipped, so what the
        // clerk left blank does not erase a stored value.
        if (nome != "id" && nome != "num_mdfe" && !valor.isNull()) digitados.emplace_back(i, valor);
    }
    // The values had to be copied first, because Cancel discards the begun row. With nothing
    // typed, dropping that row is all there is to do.
    Veiculo.Cancel();
    if (digitados.empty()) return;
    // The stored row may have come from another station after this dataset was read, so Locate
    // needs the fresh reading.
    Veiculo.Refresh();
    if (!Veiculo.Locate("id", {guardado[0][0]}))
        throw EROZuException("O veículo do MDF-e " + Numero +
                             " gravado no servidor não pôde ser lido; nada foi gravado.");
    Veiculo.Edit();
    // The dataset stays in edit with the merged values; posting them is left to what follows.
    for (const auto& [i, valor] : digitados) Veiculo.Fields(i).SetValue(valor);
}

void EmTransacaoManifesto(Tfrmmodule& Modulo, const std::vector<TDataSet*>& DataSets, bool NoManifestoAtual,
                          const std::function<void()>& Passos) {
    std::vector<TDataSet::TMemoria> antes;
    // Taken before the transaction changes any dataset, and in the order of DataSets, so that
    // antes[i] belongs to DataSets[i] when the failure path restores it.
    for (TDataSet* d : DataSets) antes.push_back(d->GuardarMemoria());
    TConexaoBanco& conexao = Modulo.zconection_talvi;
    TDataSet& mdfe = Modulo.DataSet("tblmdfe");
    try {
        EmTransacao(conexao, [&] {
            // A manifest still being inserted has no stored row to lock.
            if (NoManifestoAtual && mdfe.Active() && !mdfe.IsEmpty() && mdfe.State() != TDataSetState::dsInsert) {
                const std::string numero = mdfe.FieldByName("nummdfe").AsString();
                TravarManifesto(conexao, mdfe.FieldByName("id").Value(), numero);
                UnirAoVeiculoGuardado(Modulo.DataSet("tblmdfe_veiculo"), numero);
            }
            for (TDataSet* d : DataSets)
                if (d != &mdfe) d->RelerSeNaoRelido();
            mdfe.RelerSeNaoRelido();
            Passos();
        });
    } catch (const std::exception& Falha) {
        // All the pending edits are cancelled before the first snapshot goes back.
        for (TDataSet* d : DataSets) Tentar([&] { d->Cancel(); });
        for (size_t i = 0; i < DataSets.size(); ++i) Tentar([&] { DataSets[i]->VoltarSemReler(std::move(antes[i])); });
        // Contents the manifest's state fixes can never be stored: the typing goes, the rows are read again.
        if (dynamic_cast<const EGravacaoRecusada*>(&Falha)) {
            DescartarELerDeNovo(DataSets);
            throw;
        }
        // A refusal of the data read under the lock leaves the typing to be mended, as the checks before do.
        if (dynamic_cast<const EPesoDaLinha*>(&Falha) || dynamic_cast<const ERegistroExcluido*>(&Falha) ||
            dynamic_cast<const EExclusaoRecusada*>(&Falha))
            throw;
        RelancarAcrescido(Falha, NaoGravado);
    }
}
