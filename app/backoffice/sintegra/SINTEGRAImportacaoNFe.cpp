// "Carregar xml saidas": an NF-e the company issued, stored as an outgoing goods note (Saida "X") with one line per
// item, the recipient as a client and unknown products added to the stock. An earlier import of the same number
// is replaced.

#include <string>
#include <vector>

#include <QProgressBar>

#include "app/backoffice/sintegra/CamposImportacao.h"
#include "app/backoffice/sintegra/NFeSintegra.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The line of an issued item, its ICMS by the item's regime.
void EscreverLinhaSaida(TDataSet& Itens, TDataSet& Nota, const nfe::TDetCollectionItem& Det,
                        TSituacaoUltimoItem& Ultimo) {
    const nfe::TProd& p = Det.Prod;
    TextoCabivel(Itens, "IPI", p.EXTIPI);
    const std::string cfop = ApenasNumeros(p.CFOP);
    TextoCabivel(Itens, "Cfop", cfop);
    // The note's own Cfop is written again for each item, so a later item's code replaces an
    // earlier one's. The other Nota fields set here work the same way.
    TextoCabivel(Nota, "Cfop", cfop);
    TextoCabivel(Itens, "CLFiscal", p.NCM);
    // The first two characters of the NCM, its chapter: "84713012" gives "84".
    TextoCabivel(Itens, "COMB", Utf8Prefixo(p.NCM, 2));
    // CodBarra takes the issuer's product code, not the GTIN. RegistrarProdutoSaida later searches
    // the stock by this value.
    TextoCabivel(Itens, "CodBarra", p.cProd);
    TextoCabivel(Itens, "Descprod", p.xProd);
    // The GTIN goes to a numeric column: "SEM GTIN" and other texts leave it empty.
    if (!p.cEANTrib.empty() && p.cEANTrib.size() <= 15 && ApenasNumeros(p.cEANTrib) == p.cEANTrib)
        Valor(Itens, "Codprod", std::stod(p.cEANTrib));
    Valor(Itens, "Qte", p.qTrib);
    TextoCabivel(Itens, "Unid", UnidadeSaida(p.uCom));
    Valor(Itens, "ValorUnit", p.vUnCom);
    Valor(Itens, "ValorTotal", p.vProd);
    Valor(Itens, "VOUTRO", p.vDesc);
    TextoCabivel(Itens, "FCI", p.nFCI);
    TextoCabivel(Itens, "INFO_FCI", Det.infAdProd);
    Valor(Nota, "OutrasDespesas", p.vOutro);
    TextoCabivel(Nota, "OP1", p.xPed);

    const nfe::TICMS& icms = Det.Imposto.ICMS;
    // An item without a CSOSN is taxed by CST. The stored code is the origin followed by the CST,
    // so origin 0 with CST 00 gives "000".
    if (icms.CSOSN == csosnVazio) {
        Ultimo.CST = OrigemMercadoriaToStr(icms.orig) + CSTIcmsToStr(icms.CST);
        Ultimo.CSOSN.clear();
        TextoCabivel(Itens, "CST", Ultimo.CST);
        CodigoNumerico(Itens, "Codicms", Ultimo.CST);
        TextoCabivel(Itens, "Modbc", DeterminacaoBaseIcmsToStr(icms.modBC));
        Valor(Itens, "Basecalc", icms.vBC);
        TextoCabivel(Itens, "AliqICMS", DecimalParaTextoSistema(icms.pICMS));
        Valor(Itens, "Valoricms", icms.vICMS);
        TextoCabivel(Nota, "ALIQICMS", DecimalParaTextoSistema(icms.pICMS));
        // Only items taxed by CST add to this sum. It reaches the note through EscreverTotaisNFe
        // after the last item.
        Ultimo.IcmsLinhas += icms.vICMS;
    } else {
        // The CSOSN goes to the same CST column the other branch uses. The code and its credit
        // rate are also kept in Ultimo, because the totals are written when the item itself is no
        // longer at hand.
        Ultimo.CSOSN = CSOSNIcmsToStr(icms.CSOSN);
        Ultimo.pCredSN = icms.pCredSN;
        TextoCabivel(Itens, "CST", Ultimo.CSOSN);
        // Rate and value are stored as zero here, and any credit the XML grants stays out of the
        // line.
        Texto(Itens, "AliqICMS", "0");
        Valor(Itens, "Valoricms", 0);
    }
    const nfe::TIPI& ipi = Det.Imposto.IPI;
    TextoCabivel(Itens, "Enq_ipi", ipi.clEnq);
    const std::string codigoIpi = CodigoIpi(ipi.CST);
    Texto(Itens, "Cod_ipi", codigoIpi);
    CodigoNumerico(Itens, "Codipi", codigoIpi);
    CodigoNumerico(Nota, "CODIPI", codigoIpi);
    // Only the class and the code of the IPI come from the XML; rate and value are written as zero
    // for every item.
    Texto(Itens, "AliqIPI", "0");
    Valor(Itens, "ValorIPI", 0);
    EscreverPisCofins(Itens, Nota, Det, true);
}

// A product of the line that the stock does not know: a stock row and a product row.
void RegistrarProdutoSaida(TDataSet& Estoque, TDataSet& Prod, TDataSet& Itens) {
    // The code is read back from the item row, so the search uses the text as that row holds it.
    // The item must therefore be written before this call.
    const std::string codigo = Campo(Itens, "CodBarra");
    // The code is tried as written and then in capitals. A hit on either ends the routine with
    // both tables untouched, even when the product table lacks the code.
    if (Estoque.Locate("CodBarra", {Q(codigo)}) || Estoque.Locate("CodBarra", {Q(Maiusculas(codigo))})) return;
    // Taken once, before either row is appended; only the stock row receives it.
    const int64_t item = CodigoNovoEstoque(Estoque);
    for (TDataSet* ds : {&Estoque, &Prod}) {
        TDataSet& d = *ds;
        // The stock is already known to lack the code, so only the product table needs a check. A
        // product present there but absent from the stock gains just the stock row.
        if (ds == &Prod && Prod.Locate("CodBarra", {Q(codigo)})) continue;
        d.Append();
        if (ds == &Estoque) d.FieldByName("ITENSCOMPOSICAO").SetAsInteger(item);
        TextoCabivel(d, "CodBarra", codigo);
        TextoCabivel(d, "ClasseFiscal", Campo(Itens, "CLFiscal"));
        Texto(d, "Grupo", "04");
        TextoCabivel(d, "Descricao", Campo(Itens, "Descprod"));
        TextoCabivel(d, "Referencia", Campo(Itens, "Descprod"));
        Texto(d, "QtdDefault", "0");
        Valor(d, "MargemLucro", 0);
        Texto(d, "ProdutoFinal", "P");
        TextoCabivel(d, "CodFabricante", Campo(Itens, "FCI"));
        TextoCabivel(d, "Unidade", Campo(Itens, "Unid"));
        // With a margin of zero, cost and sale price both start at the unit price of the imported
        // item.
        Valor(d, "Preco", Itens.FieldByName("ValorUnit").AsFloat());
        Valor(d, "PrecoVenda", Itens.FieldByName("ValorUnit").AsFloat());
        Texto(d, "PercBaseCalc", "18");
        Texto(d, "SubGrupo", "64");
        Texto(d, "Servico", "000");
        d.Post();
    }
}

}  // namespace

// Everything that can refuse the import runs before the first write: the file is loaded and notes
// with the same number are examined. The replacement then runs as one block under
// EmTransacaoImportacao, and the closing messages come only after it has ended without an
// exception.
void TFRMSINTEGRA::BitBtn45Click() {
    const nfe::TNFe* carregada =
        CarregarNFe("Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*");
    if (!carregada) return;
    const nfe::TNFe& nf = *carregada;
    Gauge1->setValue(1);
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    TDataSet &nota = DS("tblnota"), &itens = DS("tblitensnota"), &estoque = DS("tblestoque"), &prod = DS("tblprod");
    for (const char* nome : {"tblnota", "tblitensnota", "tblestoque", "tblprod", "tblclientes"})
        if (!DS(nome).Active()) DS(nome).Open();
    // The filter is lifted for the whole import and is not put back here.
    nota.SetFiltered(false);

    const std::string numero = std::to_string(nf.Ide.nNF);
    const std::string chave = ChaveNFe(nf);
    std::vector<TMesmoNumero> substituir;
    // All matches are examined before any is deleted, so a single conflicting note ends the import
    // with the earlier ones still in place.
    for (const TMesmoNumero& m : MesmoNumero(conexao, numero)) {
        if (!m.NFeSaida()) {
            Prompter().Mensagem(m.Conflito());
            return;
        }
        substituir.push_back(m);
    }
    if (!substituir.empty()) Prompter().Mensagem("NF DE SAIDA COM MESMO NUMERO ENCONTRADA E SERA EXCLUIDA");

    bool novoCliente = false;
    EmTransacaoImportacao([&] {
        // Lines are tied to their note by number and the header by its INDEX. Both deletes go
        // straight to the database, past the open datasets.
        for (const TMesmoNumero& m : substituir) {
            conexao.Executar("DELETE FROM `itensnota` WHERE `NumNota` = ?", {Q(m.NotaFiscal)});
            conexao.Executar("DELETE FROM `notassai` WHERE `INDEX` = ?", {m.Indice});
        }
        // The deletes above bypassed the datasets, so the note set must be read again. Stock and
        // products are reread too, so that the searches for unknown products work on current rows.
        for (TDataSet* ds : {&nota, &estoque, &prod}) ds->Refresh();
        nota.Append();
        EscreverIdentificacaoNFe(nota, nf);
        TextoCabivel(nota, "NaturezaOp", nf.Ide.natOp);
        Texto(nota, "Saida", "X");
        const nfe::TDest& d = nf.Dest;
        // A recipient abroad has no CNPJ or CPF, so the foreign identification is passed along as
        // well.
        const std::string destinatario = DocumentoParteNFe(d.CNPJCPF, d.idEstrangeiro);
        EscreverParteNFe(nota, destinatario, d.IE, d.xNome, d.EnderDest);
        TextoCabivel(nota, "Recebedor", d.Email);
        // The header is stored before its first item is appended, then reopened at once, because
        // EscreverLinhaSaida writes to the note as well as to the item.
        nota.Post();
        nota.Edit();
        novoCliente =
            RegistrarClienteNFe(DS("tblclientes"), ClienteDaParte(destinatario, d.IE, d.xNome, d.EnderDest, "SN"));

        // Carries the tax data of the items past the loop to EscreverTotaisNFe.
        TSituacaoUltimoItem ultimo;
        int linha = 0;
        for (const nfe::TDetCollectionItem& det : nf.Det) {
            itens.Append();
            EscreverLinhaSaida(itens, nota, det, ultimo);
            itens.Post();
            // Must follow the Post of the item, whose row supplies the code, description, unit and
            // price.
            RegistrarProdutoSaida(estoque, prod, itens);
            // Stores what this item wrote to the note and reopens it for the next one. After the
            // last item the note is still in edit, as the totals, instalments and transport below
            // need.
            nota.Post();
            nota.Edit();
            // Integer steps from 1 to 41: with four items the gauge shows 11, 21, 31 and 41. The
            // division cannot meet a zero count, since the body runs only when there is an item.
            Gauge1->setValue(1 + 40 * ++linha / nf.Det.Count());
        }
        EscreverTotaisNFe(nota, nf, ultimo, false, false);
        EscreverParcelasNFe(nota, nf);
        EscreverTransporteNFe(nota, nf);
        TextoCabivel(nota, "Infcomplementar", nf.InfAdic.infAdFisco);
        TextoCabivel(nota, "OPCIONAL", nf.InfAdic.infCpl);
        TextoCabivel(nota, "Chave_acesso", chave);
        nota.Post();
    });
    // The loaded documents are dropped here, so nf must not be read below this point; chave is a
    // copy and stays usable.
    SessaoDaJanela(this).NotasFiscais->Clear();
    if (novoCliente) Prompter().Mensagem("NOVO CLIENTE CADASTRADO.");
    if (chave.empty()) Prompter().Mensagem("A chave nao foi importada");
    // The note was posted inside the block and is opened again, so the window is left with it in
    // edit.
    nota.Edit();
    Gauge1->setValue(50);
}
