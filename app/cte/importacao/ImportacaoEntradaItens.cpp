// The products of an entry NF-e: one goods line each, the stock item found by its description in capitals or
// made with its product master and supplier link, and the line's ICMS, IPI, PIS and COFINS.

#include <cmath>
#include <functional>

#include "app/base/CamposDataSet.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/RegrasEntradaNFe.h"
#include "app/base/RotinasGerais.h"
#include "app/cte/importacao/ImportacaoEntrada.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Nothing is rounded here: a caller that wants two decimals applies DuasCasas first, as the prices
// do and the quantities and rates do not.
std::string TextoNumero(double V) { return DecimalParaTextoSistema(V); }

}  // namespace

// Opens the goods line, lets one of two methods fill it from a found or a new stock item, then
// adds the taxes. The line must be open before that choice, since both methods write into it, and
// the taxes must follow, since they find the stock row through the line's CodBarra. Columns of the
// record written here are overwritten by the next product, so the last one's values remain.
void TImportacaoEntrada::ImportarProduto(int Numero, const nfe::TDetCollectionItem& Det) {
    const nfe::TProd& p = Det.Prod;
    // Kept in the object so that the methods below can pass the item's number to QuantidadeEstoque
    // without taking it as a parameter.
    item_ = Numero;
    // The capitals are the search key: ConferirQuantidades looks for the same form and
    // CriarItemEstoque stores it. A different form in one of them would miss existing items and
    // create duplicates.
    const std::string descricao = Maiusculas(p.xProd);
    Resposta("PRODUTO " + std::to_string(Numero) + " DESC " + descricao + " QTE " + TextoNumero(p.qCom) + " VALOR " +
             TextoNumero(DuasCasas(p.vUnCom)));
    // Adds a notice for the clerk and changes no rate. Two products of this class give the notice
    // twice.
    if (Utf8Prefixo(p.NCM, 4) == "3814") lembretes_.push_back("ALIQUOTA DESTE PRODUTO NO CADASTRO DEVE SER 25%");
    Valor(nota_, "OutrasDespesas", DuasCasas(p.vOutro));
    Texto(nota_, "OP1", p.xPed);
    itens_.Append();
    // The values of an ordinary purchase go in first; a return overwrites the nature below, and
    // the CFOP too when CfopDevolucao gives one.
    Texto(nota_, "Cfop", CfopEntrada(p.CFOP));
    Texto(nota_, "NaturezaOp", "COMPRA DE MATERIA PRIMA");
    const bool devolucao = NaturezaDevolucao(nf_.Ide.natOp);
    if (devolucao) {
        // A return records the number of the invoice it refers to, and Items(0) below needs at
        // least one reference, so the import stops here without one. Of several references the
        // first is used.
        if (nf_.Ide.NFref.Empty())
            throw EROZuException("A NFE é uma devolução sem a NF referenciada (NFref): nada foi importado.");
        Texto(nota_, "NaturezaOp", "DEVOLUCAO DE VENDA");
        Texto(nota_, "Redespacho", std::to_string(nf_.Ide.NFref.Items(0).RefNF.nNF));
        lembretes_.push_back("DEVERA HAVER TEXTO NA DESCRICAO DE COMPLEMENTO P/ SAIR NO C113 DO SPED E N° DA NF REF");
        if (const std::string cfop = CfopDevolucao(p.CFOP); !cfop.empty()) Texto(nota_, "Cfop", cfop);
    }
    const std::string unidade = UnidadeEstoque(p.uCom);
    if (UnidadeCaixa(p.uCom)) lembretes_.push_back("aLIQUOTA P/ CAIXAS NO CADASTRO DEVE SER 12%");

    // A successful search leaves the cursor on the row that AtualizarItemEstoque edits. A product
    // repeated within one invoice takes this path the second time, because the first has already
    // created its stock item.
    if (estoque_.Locate("Descricao", {QString::fromStdString(descricao)})) {
        AtualizarItemEstoque(Det, unidade);
    } else {
        CriarItemEstoque(Det, unidade);
    }
    Icms(Det);
    Ipi(Det);
    PisCofins(Det);
    // Stores what this product wrote into the record, then reopens it, since the next product and
    // the closing steps write into it without calling Edit themselves.
    nota_.Post();
    nota_.Edit();
}

// A stock item of the same description: new price, supplier and quantity; the line takes the item's codes.
void TImportacaoEntrada::AtualizarItemEstoque(const nfe::TDetCollectionItem& Det, const std::string& Unidade) {
    const nfe::TProd& p = Det.Prod;
    estoque_.Edit();
    Valor(estoque_, "Preco", DuasCasas(p.vUnCom));
    Valor(estoque_, "PrecoVenda", DuasCasas(p.vUnCom));
    Texto(estoque_, "CodFabricante", p.nFCI);
    Texto(estoque_, "Fornecedor", nf_.Emit.xNome);
    // The quantity is read afresh from the row, so repeated items add up: 10 in stock and items of
    // 5 and 3 leave 15 and then 18, the totals ConferirQuantidades checked.
    const double quantidade = NumeroDoTexto(Campo(estoque_, "QtdDefault"), "QtdDefault");
    Texto(estoque_, "QtdDefault", QuantidadeEstoque(estoque_, quantidade + p.qCom, item_, Maiusculas(p.xProd)));
    // Repeats for the line the choice ImportarProduto made for the record: the return's CFOP if
    // there is one, otherwise the entry CFOP.
    const std::string cfop = NaturezaDevolucao(nf_.Ide.natOp) ? CfopDevolucao(p.CFOP) : "";
    Texto(itens_, "Cfop", cfop.empty() ? CfopEntrada(p.CFOP) : cfop);
    EscreverLinhaDoEstoque(Det);
    Valor(itens_, "ValorTotal", DuasCasas(p.vProd));
    // VOUTRO holds the product's discount; its other expenses, vOutro, go to the record's
    // OutrasDespesas in ImportarProduto.
    Valor(itens_, "VOUTRO", DuasCasas(p.vDesc));
    Texto(itens_, "FCI", p.nFCI);
    Texto(itens_, "INFO_FCI", Det.infAdProd);
    RegrasDoRegime();
    Valor(itens_, "Qte", p.qCom);
    Texto(itens_, "Unid", Unidade);
    Valor(itens_, "ValorUnit", DuasCasas(p.vUnCom));
    estoque_.Post();
}

void TImportacaoEntrada::CriarItemEstoque(const nfe::TDetCollectionItem& Det, const std::string& Unidade) {
    const nfe::TProd& p = Det.Prod;
    // This one number becomes both ITENSCOMPOSICAO and the text of CodBarra, and CodBarra is what
    // later ties the stock row, product master, supplier link and goods line together.
    const int64_t codigo = CodigoNovoEstoque(estoque_);
    Estoque("ULTIMO ITENSCOMP ENCONTRADO NO BANCO DE DADOS: " + std::to_string(codigo - 1));
    Estoque("total de registros da tabela estoque : " + std::to_string(estoque_.RecordCount()));
    const std::string descricao = Maiusculas(p.xProd);
    const double quantidade = p.qCom;
    estoque_.Append();
    estoque_.FieldByName("ITENSCOMPOSICAO").SetAsInteger(codigo);
    Texto(estoque_, "CodBarra", std::to_string(codigo));
    Texto(estoque_, "Referencia", descricao);
    Texto(estoque_, "Descricao", descricao);
    Texto(estoque_, "ClasseFiscal", p.NCM);
    Texto(estoque_, "SubGrupo", Utf8Prefixo(p.NCM, 2));
    Texto(estoque_, "Grupo", "01");
    // The stock item keeps the digits of the supplier's own CFOP, while the goods line further
    // down gets the one converted for an entry.
    Texto(estoque_, "Cfop", ApenasNumeros(p.CFOP));
    Texto(estoque_, "QtdDefault", QuantidadeEstoque(estoque_, quantidade, item_, descricao));
    Texto(estoque_, "Unidade", Unidade);
    Valor(estoque_, "Preco", p.vUnCom);
    Valor(estoque_, "PrecoVenda", p.vUnCom);
    Valor(estoque_, "MargemLucro", 0);
    Texto(estoque_, "Fornecedor", nf_.Emit.xNome);
    Texto(estoque_, "ProdutoFinal", "M");
    estoque_.FieldByName("UltCompra").SetAsDateTime(nf_.Ide.dEmi);
    // For a new item the purchase total covers this product alone: 20 units at 10.00 give 200.00.
    // With a CST, Icms works it out again from the stock row.
    ValorMonetario(estoque_, "TCOMPRA", p.vUnCom * quantidade);
    estoque_.Post();
    Estoque("ADICIONANDO " + Campo(estoque_, "CodBarra") + " " + descricao + " AO ESTOQUE");
    // Both calls copy from the current row of estoque_, so the cursor must stay on the new item
    // until they and EscreverLinhaDoEstoque are done.
    CriarMateria();
    CriarVinculoFornecedor(Det, Unidade);

    Texto(itens_, "Cfop", CfopEntrada(p.CFOP));
    EscreverLinhaDoEstoque(Det);
    Valor(itens_, "ValorTotal", p.vProd);
    Valor(itens_, "VOUTRO", p.vDesc);
    Texto(itens_, "FCI", p.nFCI);
    Texto(itens_, "INFO_FCI", Det.infAdProd);
    Texto(itens_, "IPI", p.EXTIPI);
    Valor(itens_, "Qte", p.qCom);
    Texto(itens_, "Unid", Unidade);
    Valor(itens_, "ValorUnit", p.vUnCom);
    Estoque("ADICIONANDO " + Campo(itens_, "CodBarra") + " " + Campo(itens_, "Descprod") + " A NF");
    Estoque("ITEM " + Campo(itens_, "Descprod") + " ADD");
}

// The product master row of a new stock item, when none has its code.
void TImportacaoEntrada::CriarMateria() {
    const std::string codigo = Campo(estoque_, "CodBarra");
    // A master row that already has the code is left exactly as it is; it is not brought up to
    // date with the new stock item.
    if (prod_.Locate("CodBarra", {QString::fromStdString(codigo)})) return;
    prod_.Append();
    // Each name is read from the stock row and written to the master row, so a column added to
    // this list must exist in both tables.
    for (const char* c : {"CodBarra", "ClasseFiscal", "SubGrupo", "Grupo", "Cfop", "Descricao", "Referencia",
                          "QtdDefault", "Unidade", "Preco", "PrecoVenda", "Fornecedor", "ProdutoFinal"})
        prod_.FieldByName(c).SetValue(estoque_.FieldByName(c).Value());
    Valor(prod_, "MargemLucro", 0);
    prod_.Post();
    Estoque("ADICIONANDO " + codigo + " " + Campo(estoque_, "Descricao") + " A MATERIA PRIMA");
}

void TImportacaoEntrada::CriarVinculoFornecedor(const nfe::TDetCollectionItem& Det, const std::string& Unidade) {
    matforn_.Append();
    // Relies on RegistrarFornecedor having run. Links are made for new stock items alone:
    // AtualizarItemEstoque puts the supplier's name on the stock row but adds no link.
    Valor(matforn_, "NumCLI", fornecedor_);
    Texto(matforn_, "CodBarra", Campo(estoque_, "CodBarra"));
    Texto(matforn_, "Referencia", Maiusculas(Det.Prod.xProd));
    Valor(matforn_, "ValorUnit", Det.Prod.vUnCom);
    Texto(matforn_, "Unid", Unidade);
    Estoque("ADICIONANDO " + Campo(matforn_, "CodBarra") + " " + Campo(matforn_, "Descprod") + " A MATFORN");
    matforn_.Post();
}

// The line's codes from the stock item it stands for.
void TImportacaoEntrada::EscreverLinhaDoEstoque(const nfe::TDetCollectionItem& Det) {
    // The class comes from the stock row, not from the document, so for an existing item the
    // registered class prevails over the NCM the supplier sent.
    const std::string classe = Campo(estoque_, "ClasseFiscal");
    Texto(itens_, "OP2", Maiusculas(Det.Prod.xProd));
    Texto(itens_, "CodBarra", Campo(estoque_, "CodBarra"));
    Texto(itens_, "Descprod", Campo(estoque_, "Descricao"));
    Texto(itens_, "CLFiscal", classe);
    Texto(itens_, "MED", Campo(estoque_, "Grupo"));
    Texto(itens_, "COMB", Utf8Prefixo(classe, 2));
}

// The stock item's own ICMS rate, and the codes of the company's regime.
void TImportacaoEntrada::RegrasDoRegime() {
    // A rate on the stock row replaces the one the line has; an empty one leaves the line alone.
    // With 18 in stock and 12 in the document the line ends with 18. The cursor of estoque_ must
    // be on the line's item.
    const std::string aliquota = Campo(estoque_, "PercBaseCalc");
    if (!aliquota.empty()) Texto(itens_, "AliqICMS", aliquota);
    Texto(itens_, "Cod_ipi", simples_ ? "49" : "01");
    // In a Simples Nacional company this replaces the CST that Icms took from the document;
    // Codicms, where Icms wrote that text as well, keeps it.
    if (simples_) Texto(itens_, "CST", "090");
}

bool TImportacaoEntrada::MateriaComAliquota() {
    // A product without a master row counts as having no rate, so the document's rate is used. The
    // search moves the cursor of prod_.
    if (!prod_.Locate("CodBarra", {QString::fromStdString(Campo(itens_, "CodBarra"))})) return false;
    return !Campo(prod_, "PercBaseCalc").empty();
}

void TImportacaoEntrada::AlterarEstoqueDaLinha(bool Protegido, const std::function<void(TDataSet&)>& Alterar) {
    // Without a stock row for the code nothing is changed and no error is raised. When found, the
    // row stays current, which RegrasDoRegime depends on afterwards.
    if (!estoque_.Locate("CodBarra", {QString::fromStdString(Campo(itens_, "CodBarra"))})) return;
    try {
        estoque_.Edit();
        Alterar(estoque_);
        estoque_.Post();
    } catch (const std::exception&) {
        // Cancelling comes before the decision to raise, so the stock dataset is not left in
        // editing either way. The bare throw passes on the original exception with its type.
        estoque_.Cancel();
        if (!Protegido) throw;
    }
}

void TImportacaoEntrada::Icms(const nfe::TDetCollectionItem& Det) {
    const nfe::TICMS& icms = Det.Imposto.ICMS;
    // Origin and situation are joined into one text: origin 0 with CST 00 gives "000". The CSOSN
    // below is kept without the origin. Both are set again for each product, so Totais sees those
    // of the last.
    cstUltimo_ = OrigemMercadoriaToStr(icms.orig) + CSTIcmsToStr(icms.CST);
    csosnUltimo_ = icms.CSOSN == csosnVazio ? "" : CSOSNIcmsToStr(icms.CSOSN);
    if (csosnUltimo_.empty()) {
        Texto(itens_, "CST", cstUltimo_);
        Texto(itens_, "Codicms", cstUltimo_);
        Texto(nota_, "ALIQICMS", "0");
        Texto(itens_, "Modbc", DeterminacaoBaseIcmsToStr(icms.modBC));
        Valor(itens_, "Basecalc", simples_ ? 0 : DuasCasas(icms.vBC));
        // The document's rate is the weakest source: it is used when the product master has none,
        // and RegrasDoRegime below can still replace it with the stock item's rate.
        if (!MateriaComAliquota()) Texto(itens_, "AliqICMS", TextoNumero(icms.pICMS));
        Valor(itens_, "Valoricms", DuasCasas(icms.vICMS));
        RegrasDoRegime();
        // Must follow RegrasDoRegime, whose final rate it reads from the line. The quantity is the
        // whole stock after this entry: 20 units at 10.00 make TCOMPRA 200.00, a rate of 18 makes
        // Precopendente 36.00, and Valor1 keeps the remaining 164.00. A failure here leaves the
        // stock row unchanged and the import continues.
        AlterarEstoqueDaLinha(true, [&](TDataSet& estoque) {
            const std::string quantidade = Campo(estoque, "QtdDefault");
            const double compra = estoque.FieldByName("Preco").AsFloat() * NumeroDoTexto(quantidade, "QtdDefault");
            const double pendente = NumeroDoTexto(Campo(itens_, "AliqICMS"), "AliqICMS") * compra / 100;
            Texto(estoque, "QteEstoque", quantidade);
            Texto(estoque, "PercBaseCalc", Campo(itens_, "AliqICMS"));
            ValorMonetario(estoque, "TCOMPRA", compra);
            ValorMonetario(estoque, "Precopendente", pendente);
            ValorMonetario(estoque, "Valor1", compra - pendente);
            Texto(estoque, "CodFabricante", Campo(itens_, "FCI"));
        });
        return;
    }
    Texto(itens_, "CST", csosnUltimo_);
    Texto(nota_, "Regime", "SN");
    // Changed by products with a CSOSN alone. Totais reads it when the last product has one, so
    // the value it finds belongs to that product.
    pCredSN_ = icms.pCredSN;
    Texto(itens_, "AliqICMS", "0");
    Valor(itens_, "Valoricms", 0);
    AlterarEstoqueDaLinha(false, [&](TDataSet& estoque) {
        Texto(estoque, "QteEstoque", Campo(estoque, "QtdDefault"));
        // The line's rate was set to "0" just above, so the stock item gets that zero unless the
        // product master has a rate of its own.
        if (!MateriaComAliquota()) Texto(estoque, "PercBaseCalc", Campo(itens_, "AliqICMS"));
        Texto(estoque, "CodFabricante", Campo(itens_, "FCI"));
    });
}

void TImportacaoEntrada::Ipi(const nfe::TDetCollectionItem& Det) {
    const nfe::TIPI& ipi = Det.Imposto.IPI;
    Texto(itens_, "Enq_ipi", ipi.clEnq);
    // Called after Icms, so it has the last word on the line's CST and AliqICMS besides setting
    // the IPI code.
    RegrasDoRegime();
    Texto(itens_, "AliqIPI", TextoNumero(ipi.pIPI));
    Valor(itens_, "ValorIPI", DuasCasas(ipi.vIPI));
    // This column holds the IPI base here and replaces the EXTIPI text that CriarItemEstoque put
    // there for a new item.
    Texto(itens_, "IPI", TextoNumero(DuasCasas(ipi.vBC)));
}

// The code of a situation outside the table stays the previous product's and marks the line's own column.
void TImportacaoEntrada::PisCofins(const nfe::TDetCollectionItem& Det) {
    const std::string pis = CodigoPisCofins(Det.Imposto.PIS.CST);
    const std::string cofins = CodigoPisCofins(Det.Imposto.COFINS.CST);
    // An empty result means the situation is not in the table. If the first product is such a case
    // there is no earlier code to carry over, and the columns get an empty text.
    if (!pis.empty()) codigoPis_ = pis;
    if (!cofins.empty()) codigoCofins_ = cofins;
    if (pis.empty()) Texto(itens_, "Cst_pis", codigoPis_);
    if (cofins.empty()) Texto(itens_, "Cst_cofins", codigoCofins_);
    Texto(itens_, "Codpis", codigoPis_);
    Texto(nota_, "CODPIS", codigoPis_);
    Texto(itens_, "Cod_cofins", codigoCofins_);
    Texto(nota_, "CODCONFINS", codigoCofins_);
    // The amounts in the document are not taken over: base, value and rate are zeroed on the line
    // and the rates on the record, and Totais zeroes the record's values to match.
    for (const char* c : {"Vbc_pis", "VALORPIS", "Vbc_cofins", "VALORCONFINS"}) Valor(itens_, c, 0);
    for (const char* c : {"Aliqpis", "Aliqconfins"}) Texto(itens_, c, "0");
    for (const char* c : {"ALIQPIS", "ALIQCONFINS"}) Texto(nota_, c, "0");
}
