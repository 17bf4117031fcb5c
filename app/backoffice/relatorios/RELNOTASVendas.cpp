// The CT-e reports window: the sales of the period summed by product family, per contact, in the scratch tables
// notatemp (one group row per contact) and itensnota1 (the family totals of a group).

#include <QLineEdit>
#include <QProgressBar>

#include "app/backoffice/relatorios/FamiliasProduto.h"
#include "app/backoffice/relatorios/RELNOTAS.h"
#include "app/backoffice/relatorios/RelatoriosNotas.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Every group row and the family rows of each.
void EsvaziarGrupos(TDataSet& Grupos, TDataSet& Familias) {
    // The family rows are reached through the current group, so each group's families go while it
    // still stands; the groups themselves are deleted afterwards.
    for (Grupos.First(); !Grupos.Eof(); Grupos.Next())
        for (Familias.First(); !Familias.IsEmpty();) Familias.Delete();
    // There is no Next: the current row is deleted until none is left, and an empty table passes
    // straight through.
    for (Grupos.First(); !Grupos.IsEmpty();) Grupos.Delete();
}

// A group row; the required RazaoSocial, never printed, takes the group's number.
void NovoGrupo(TDataSet& Grupos, int Numero, const std::string& Contato) {
    // The row just posted stays current, which puts the families SomarFamilias appends next under
    // this group.
    Grupos.Append();
    Grupos.FieldByName("NotaFiscal").SetAsFloat(Numero);
    Grupos.FieldByName("RazaoSocial").SetAsString(std::to_string(Numero));
    Grupos.FieldByName("Recebedor").SetAsString(Contato);
    Grupos.Post();
}

}  // namespace

// Each line of the selection's CT-e goes to the current group's row of its family, quantities summed as they are.
void TFRMRELNOTAS::SomarFamilias(bool TabelaPeriodo) {
    TDataSet& familias = DS("tblitensnota1");
    TDataSet& notas = Notas();
    // LinhasDaNota follows the current CT-e, so nothing in the inner loop may move notas.
    for (notas.First(); !notas.Eof(); notas.Next()) {
        for (TDataSet& linhas = LinhasDaNota(); !linhas.Eof(); linhas.Next()) {
            // The name is cut before both the search and the write, so that a long family finds
            // its stored row again instead of starting a second one.
            const std::string familia =
                Utf8Prefixo(FamiliaProduto(linhas.FieldByName("Descprod").AsString(),
                                           TabelaPeriodo ? TTabelaFamilias::Periodo : TTabelaFamilias::Representante),
                            100);
            const double qte = linhas.FieldByName("Qte").AsFloat();
            // The search stays within the current group. With lines of 2.5 and 1.5 in one family,
            // the first appends a row with 2.5 and the second raises it to 4.
            if (familias.Locate("Descprod", {QString::fromStdString(familia)})) {
                familias.Edit();
                familias.FieldByName("Qte").SetAsFloat(familias.FieldByName("Qte").AsFloat() + qte);
            } else {
                familias.Append();
                familias.FieldByName("Descprod").SetAsString(familia);
                familias.FieldByName("Qte").SetAsFloat(qte);
            }
            familias.Post();
            Progresso(30);
        }
        Progresso(31);
    }
}

// Flattens the two scratch tables into one list, each group row followed by its families; a group
// without families still gives its own row.
void TFRMRELNOTAS::VisualizarVendas(TLayoutNotas Layout, const std::string& Contato) {
    TDataSet& grupos = DS("tblnotastemp");
    TDataSet& familias = DS("tblitensnota1");
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
        IncluirGrupo(linhas, grupos.FieldByName("Recebedor").AsString());
        for (familias.First(); !familias.Eof(); familias.Next())
            IncluirFamilia(linhas, familias.FieldByName("Descprod").AsString(), familias.FieldByName("Qte").AsFloat(),
                           familias.FieldByName("Unid").AsString());
    }
    Visualizar(Layout, linhas, {.Contato = Contato});
}

// Empties the contacts list and rebuilds it from the period, then gives each contact in it a group
// with its own sums.
void TFRMRELNOTAS::VendasNoPeriodo() {
    TDataSet& grupos = Atualizada("tblnotastemp");
    TDataSet& familias = DS("tblitensnota1");
    Progresso(1);
    EsvaziarTabela("tblrep");
    Progresso(2);
    EsvaziarGrupos(grupos, familias);
    Progresso(4);
    DesligarGrades();
    Progresso(5);
    EsvaziarTabela("tblsaldo");
    Progresso(6);
    // RegistrarContatos needs the whole period selected, so it runs before the loop below, which
    // narrows qnotassai to one contact at a time.
    SelecionarPeriodo("", {}, "dataemissao ");
    Progresso(7);
    RegistrarContatos();
    Progresso(10);
    NovoGrupo(grupos, 0, "");
    Progresso(12);
    TDataSet& contatos = DS("tblrep");
    int numero = 0;
    // The reset row that RegistrarContatos puts in the emptied list is walked too: with two named
    // contacts, groups 1 to 3 follow group 0.
    for (contatos.First(); !contatos.Eof(); contatos.Next()) {
        const std::string nome = contatos.FieldByName("Nome").AsString();
        SelecionarContatoDoPeriodo(nome, nullptr);
        Progresso(13);
        NovoGrupo(grupos, ++numero, nome);
        Progresso(14);
        SomarFamilias(true);
        Progresso(15);
    }
    Progresso(20);
    LigarGrades();
    VisualizarVendas(TLayoutNotas::RLQUICKREPVENDAS, "");
}

// Sums the contact typed in Edit2 under a single group 0. The contacts list is kept, and names
// missing from it are added.
void TFRMRELNOTAS::VendasPorRepresentante() {
    TDataSet& grupos = Atualizada("tblnotastemp");
    TDataSet& familias = DS("tblitensnota1");
    Progresso(1);
    EsvaziarGrupos(grupos, familias);
    Progresso(10);
    DesligarGrades();
    try {
        EsvaziarTabela("tblsaldo");
    } catch (const std::exception&) {
        Prompter().Mensagem("ERRO LIMPANDO TABELA SALDOS");
    }
    Progresso(11);
    TDataSet& contatos = Atualizada("tblrep");
    const std::string contato = Edit2->text().toStdString();
    SelecionarContatoDoPeriodo(contato, nullptr);
    Progresso(12);
    contatos.First();
    // CT-e were found but the list has no numbered first row, so the user is asked to reload it.
    // The grids are switched back on before leaving. An empty selection passes and gives a listing
    // without families.
    if (!Notas().IsEmpty() && (contatos.IsEmpty() || contatos.FieldByName("Numero").IsNull())) {
        LigarGrades();
        Prompter().Mensagem("RECARREGUE A LISTA DE REPRESENTANTES.");
        return;
    }
    if (!Notas().IsEmpty()) RegistrarContatos();
    Progresso(20);
    NovoGrupo(grupos, 0, "");
    Progresso(23);
    // After a failure the message is shown and the preview still opens, with the families summed
    // up to that point.
    try {
        SomarFamilias(false);
    } catch (const std::exception&) {
        Prompter().Mensagem("ERRO CARREGANDO OS ITENS DO PERIODO");
    }
    Progresso(35);
    LigarGrades();
    Progresso(100);
    VisualizarVendas(TLayoutNotas::rlvendasporcontato, contato);
}

// Acts on the dataset's current row and asks for no confirmation.
void TFRMRELNOTAS::ExcluirItens() { DS("tblitensnota1").Delete(); }
void TFRMRELNOTAS::ExcluirNotaTemporaria() { DS("tblnotastemp").Delete(); }
