#include "app/cte/registro/DerivacaoCTe.h"

#include <string>
#include <utility>
#include <vector>

#include "app/base/FinanceiroCTe.h"
#include "app/base/SituacaoCTe.h"
#include "app/cte/registro/MarcaInutilizadaCTe.h"
#include "app/cte/registro/TotaisCTe.h"
#include "app/dados/EsquemaBanco.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

namespace {

// A dataset of its own over the rows one statement reads, with the columns of the table they come from.
std::unique_ptr<TQuery> Leitura(Tfrmmodule& Modulo, const char* Tabela, const std::string& Sql, const QVariant& Valor) {
    auto d = std::make_unique<TQuery>(std::string("derivacao_") + Tabela, Modulo.zconection_talvi);
    d->DefinirCampos(CamposDeclarados(TabelaEsquema(Tabela)));
    d->SetSQL(Sql, {Valor});
    d->Open();
    return d;
}

}  // namespace

void DerivarRegistroCTe(Tfrmmodule& Modulo, const QVariant& Registro, const TDataSet* Escrito,
                        const TLeiturasDerivacaoCTe& Leituras) {
    if (Registro.isNull()) return;
    // A voiding's mark left pending is finished first, so that the record is derived and shown with it.
    ConcluirMarcaPendenteCTe(Modulo.zconection_talvi, Registro);
    const auto nota = Leitura(Modulo, "notassai", "SELECT * FROM `notassai` WHERE `INDEX` = ? FOR UPDATE", Registro);
    if (nota->IsEmpty() || nota->FieldByName("Saida").AsString() != "X") return;
    nota->Edit();
    if (!AutorizacaoRegistrada(nota->FieldByName("Enviada").Value(), nota->FieldByName("Chave_acesso").Value())) {
        const auto itens = Leitura(Modulo, "itensnota", "SELECT * FROM `itensnota` WHERE `NumNota` = ? ORDER BY `ITEM`",
                                   nota->FieldByName("NotaFiscal").Value());
        CalcularTotaisGravadosCTe(*nota, *itens, Leituras.Regime, Leituras.PesosExigidos);
    }
    // What is said of an inutilized record's settled instalments is for the save to say; a movement the finance desk
    // deleted is made again only at the clerk's word.
    if (Leituras.Financeiro)
        (void)GravarFinanceiroCTe(
            Modulo, *nota, Leituras.Ambiente, [](int) {}, TExcluidoPeloFinanceiro::Fica);
    nota->Post();
    std::vector<std::pair<std::string, QVariant>> gravados;
    for (int i = 0; i < nota->FieldCount(); ++i)
        gravados.emplace_back(nota->Fields(i).FieldName(), nota->Fields(i).Value());
    // The windows show it once it is stored: a rollback leaves them as they were. The step runs after the write's
    // caller has moved on: it holds by value what it takes, and finds the record in each window by its key then (the
    // module owns the connection whose COMMIT runs it).
    std::vector<std::pair<std::string, bool>> janelas;  // the dataset, and whether it is the one written
    for (const char* nome : {"tblnota", "qnotassai"}) janelas.emplace_back(nome, &Modulo.DataSet(nome) == Escrito);
    Modulo.zconection_talvi.AoConfirmar([&Modulo, Registro, gravados = std::move(gravados), janelas] {
        for (const auto& [nome, escrito] : janelas) Modulo.DataSet(nome).TomarGravados({Registro}, gravados, escrito);
    });
}
