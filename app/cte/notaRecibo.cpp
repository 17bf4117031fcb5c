#include "app/cte/nota.h"
#include "app/cte/registro/ReciboFrete.h"
#include "app/dados/module.h"
#include "platform/report/Relatorio.h"
#include "platform/report/ServicoImpressao.h"

// The freight receipt of the current CT-e record.

namespace {

// A column of the current row; empty without one, so that an empty record prints empty fields.
std::string CampoOuVazio(TDataSet& D, const char* Nome) {
    return D.Active() && !D.IsEmpty() ? D.FieldByName(Nome).AsString() : std::string();
}

// The payer of the editor's payer box (the record's Campo4): the record's client for the sender and the
// dispatcher, and for another payer; the invoice line's recipient document (XPED) for the receiver and its
// recipient's name (Descprod) for the recipient.
std::string Pagador(Tfrmmodule& M) {
    TDataSet& nota = M.DataSet("tblnota");
    TDataSet& item = M.DataSet("tblitensnota");
    const std::string tomador = CampoOuVazio(nota, "Campo4");
    if (tomador == "Remetente" || tomador == "Expedidor" || tomador == "Outros")
        return CampoOuVazio(nota, "RazaoSocial");
    if (tomador == "Recebedor") return CampoOuVazio(item, "XPED");
    if (tomador == "Destinatario") return CampoOuVazio(item, "Descprod");
    return {};
}

std::string Local(const std::string& Cidade, const std::string& Estado) {
    return Cidade.empty() || Estado.empty() ? Cidade + Estado : Cidade + " - " + Estado;
}

}  // namespace

void Tfrmnota::BitBtn62Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDadosRecibo dados;
    dados.NotaFiscal = CampoOuVazio(nota, "NotaFiscal");
    dados.ValorTotal = nota.Active() && !nota.IsEmpty() ? nota.FieldByName("ValorTotalNOTA").AsFloat() : 0;
    dados.Pagador = Pagador(modulo_);
    dados.Local = Local(CampoEmpresa("Cidade"), CampoEmpresa("Estado"));
    dados.RazaoSocial = CampoOuVazio(nota, "RazaoSocial");
    dados.CnpjCpf = CampoOuVazio(nota, "Cnpj/Cpf");

    TRelatorio recibo;
    MontarReciboFrete(recibo, dados);
    TTrabalhoImpressao trabalho;
    trabalho.Nome = recibo.Titulo;
    trabalho.TituloPreview = recibo.TituloPreview;
    trabalho.SalvarPDF = true;
    ServicoImpressao().Visualizar(recibo.Preparar(), trabalho);
}
