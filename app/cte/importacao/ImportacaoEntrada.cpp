// The entry record of a supplier's NF-e: its identification and issuer, the supplier as a client, the totals,
// carrier, volumes, notes, payment and instalments, and the end of the import.

#include "app/cte/importacao/ImportacaoEntrada.h"

#include <map>

#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/RegrasEntradaNFe.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// ImportarProduto writes this same text into NaturezaOp from a literal of its own, and Concluir
// compares the column with this constant. Change both together, or the reminder about a return's
// additional data no longer appears.
constexpr const char* NaturezaDevolucaoVenda = "DEVOLUCAO DE VENDA";

// The freight payer's code by the NF-e's freight mode; null leaves the column.
const char* FretePorConta(nfe::TpcnModalidadeFrete Modalidade) {
    // The column knows two payers, so an invoice without freight is coded like one whose issuer
    // pays, and freight paid by a third party like freight paid by the recipient.
    switch (Modalidade) {
        case nfe::mfContaEmitente:
        case nfe::mfSemFrete:
            return "0";
        case nfe::mfContaDestinatario:
        case nfe::mfContaTerceiros:
            return "1";
        default:
            return nullptr;
    }
}

// A retention group in the NF-e: any of its values given.
bool ComRetencao(const nfe::TretTransp& R) {
    // The values are compared with exact zero, and a CFOP or a municipality code alone is enough.
    // A group with just a CFOP therefore counts, and Transporte then writes its vServ of 0 as the
    // freight.
    return R.vServ != 0 || R.vBCRet != 0 || R.pICMSRet != 0 || R.vICMSRet != 0 || !R.CFOP.empty() || R.cMunFG != 0;
}

}  // namespace

// Members are initialised in the order the class declares them, so regime_ must stay declared
// before simples_. The test reads the member because the parameter Regime has already been moved
// from. The comparison is exact: "sn" would not count as Simples Nacional.
TImportacaoEntrada::TImportacaoEntrada(Tfrmmodule& Modulo, TAvisosImportacaoEntrada Avisos, const nfe::TNFe& NFe,
                                       std::string Regime)
    : avisos_(std::move(Avisos)),
      nf_(NFe),
      regime_(std::move(Regime)),
      simples_(regime_ == "SN"),
      nota_(Modulo.DataSet("tblnota")),
      itens_(Modulo.DataSet("tblitensnota")),
      estoque_(Modulo.DataSet("tblestoque")),
      prod_(Modulo.DataSet("tblprod")),
      matforn_(Modulo.DataSet("tblmatforn")),
      clientes_(Modulo.DataSet("tblclientes")) {}

// Calling an empty std::function raises bad_function_call, so this method and the two below test
// the member first and a caller may leave out the notices it does not need.
void TImportacaoEntrada::Progresso(int Percentual) {
    if (avisos_.Progresso) avisos_.Progresso(Percentual);
}

void TImportacaoEntrada::Resposta(const std::string& Linha) {
    if (avisos_.Resposta) avisos_.Resposta(Linha);
}

void TImportacaoEntrada::Estoque(const std::string& Linha) {
    if (avisos_.Estoque) avisos_.Estoque(Linha);
}

// The order of the steps matters. The record must exist before the products write their codes into
// it, the supplier's code must be known before a product-supplier link names it, and the totals
// need the tax situation the last product left in the object. A failure at any step passes to the
// caller, with the rows written so far left for its rollback.
void TImportacaoEntrada::Executar(const std::string& Numero) {
    // The stock tables as the database holds them now: descriptions and codes are sought among their rows.
    for (TDataSet* ds : {&estoque_, &prod_, &matforn_}) ds->Active() ? ds->Refresh() : ds->Open();
    // Runs before the first Append, so a stored quantity that is no number stops the import while
    // no row has been touched.
    ConferirQuantidades();
    CriarRegistro(Numero);
    // Sets fornecedor_, which CriarVinculoFornecedor writes for every new stock item, so it has to
    // come before the product loop.
    RegistrarFornecedor();
    Progresso(20);
    Resposta("QUANTIDADE DE ITENS " + std::to_string(nf_.Det.Count()));
    int numero = 0;
    for (const nfe::TDetCollectionItem& det : nf_.Det) {
        ImportarProduto(++numero, det);
        // The products share the stretch from 20 to 80 percent: three of them report 40, 60 and
        // 80. Multiplying before the integer division keeps the steps from collapsing to 0, and
        // without products the loop body, and so the division, does not run.
        Progresso(20 + 60 * numero / nf_.Det.Count());
    }
    // Comes after the loop because it reads cstUltimo_, csosnUltimo_ and pCredSN_ as the last
    // product left them, and because it replaces the OutrasDespesas each product wrote with the
    // invoice's total.
    Totais();
    // Must follow Totais: both write ValorFrete, and the service value of a retention has to win
    // over the invoice's freight.
    Transporte();
    Progresso(90);
    Pagamento();
    Concluir();
    Progresso(100);
}

// Items of one description go to one stock item (ImportarProduto), each adding to what the ones before left.
void TImportacaoEntrada::ConferirQuantidades() {
    // The running total per description imitates what the import will do later. With 10 in stock
    // and two items of 5 and 3 under one description, the quantities checked are 15 and then 18,
    // not 15 and 13.
    std::map<std::string, double> totais;
    int item = 0;
    for (const nfe::TDetCollectionItem& det : nf_.Det) {
        const std::string descricao = Maiusculas(det.Prod.xProd);
        auto total = totais.find(descricao);
        // The stock row is read just for the first item of a description; later items build on the
        // map, since the table does not yet hold what the earlier ones will add. A description not
        // in stock starts from 0.
        if (total == totais.end()) {
            const bool existe = estoque_.Locate("Descricao", {QString::fromStdString(descricao)});
            const double atual = existe ? NumeroDoTexto(Campo(estoque_, "QtdDefault"), "QtdDefault") : 0;
            total = totais.emplace(descricao, atual).first;
        }
        total->second += det.Prod.qCom;
        // The returned text is dropped here; AtualizarItemEstoque and CriarItemEstoque ask for it
        // again when they write the row. Items count from 1, as item_ does.
        QuantidadeEstoque(estoque_, total->second, ++item, descricao);
    }
}

void TImportacaoEntrada::CriarRegistro(const std::string& Numero) {
    // The row stays open when this method returns: the products, totals, carrier and payment go on
    // writing into it, and ImportarProduto posts and reopens it after each product.
    nota_.Append();
    nota_.FieldByName("GeraSped").SetAsInteger(1);
    Texto(nota_, "NotaFiscal", Numero);
    // The caller hears the number while the row is still unposted, so a later failure can undo a
    // record it was already told about.
    if (avisos_.RegistroCriado) avisos_.RegistroCriado(Numero);
    Texto(nota_, "CODPAIS", "1058");
    Texto(nota_, "PAIS", "Brasil");
    Texto(nota_, "OP4", "55");
    Texto(nota_, "Serie", std::to_string(nf_.Ide.serie));
    nota_.FieldByName("DataEmissao").SetAsDateTime(nf_.Ide.dEmi);
    nota_.FieldByName("DataSaidaEntrada").SetAsDateTime(nf_.Ide.dSaiEnt);
    Texto(nota_, "Entrada", "N");
    Texto(nota_, "Saida", "");
    TCortes cortes;
    EscreverEmitenteNoRegistro(nota_, nf_, nf_.Emit.EnderEmit.nro, &cortes);
    for (const std::string& linha : cortes) Resposta(linha);
    Texto(nota_, "Regime", "SN");
    Resposta("NF " + Numero + " DATAEMISSAO " + nota_.FieldByName("DataEmissao").AsString() + " " +
             nota_.FieldByName("CondicaoPag").AsString());
    Resposta("RAZAO " + nf_.Emit.xNome + " CNPJ " + nf_.Emit.CNPJCPF);
}

void TImportacaoEntrada::RegistrarFornecedor() {
    const nfe::TenderEmit& e = nf_.Emit.EnderEmit;
    TClienteNFe fornecedor;
    // The same converted document is used to register the supplier and to look it up below, so the
    // search matches what was stored.
    fornecedor.CNPJ = DocumentoParteNFe(nf_.Emit.CNPJCPF);
    fornecedor.InscEstadual = nf_.Emit.IE;
    fornecedor.Nome = nf_.Emit.xNome;
    fornecedor.Endereco = e.xLgr;
    fornecedor.NUM = e.nro;
    fornecedor.Bairro = e.xBairro;
    fornecedor.Cep = TextoCep(e.CEP);
    fornecedor.Cidade = e.xMun;
    fornecedor.Estado = e.UF;
    fornecedor.CodCidade = e.cMun;
    fornecedor.Espaco = Maiusculas(regime_);
    fornecedor.Cliente = false;
    TCortes cortes;
    RegistrarClienteNFe(clientes_, fornecedor, &cortes);
    for (const std::string& linha : cortes) Resposta(linha);
    // The look-up follows the registration so that a supplier new to clientes is found too. If it
    // is not found, fornecedor_ keeps its initial 0.
    if (LocalizarCliente(clientes_, fornecedor.CNPJ)) fornecedor_ = clientes_.FieldByName("Codigo1").AsFloat();
}

// The record's totals, by the ICMS situation of the last product: the issuer's own regime, or Simples Nacional.
void TImportacaoEntrada::Totais() {
    const nfe::TICMSTot& t = nf_.Total.ICMSTot;
    // The last product decides for the whole record, even when earlier ones had another kind of
    // situation. An invoice without products leaves the text empty and takes the first branch.
    const bool csosn = !csosnUltimo_.empty();
    // AlterarEstoqueDaLinha and MateriaComAliquota take CodBarra from the current row, so the
    // cursor must stand here before the stock update at the end of this method.
    itens_.Last();  // the last product's line
    if (!csosn) {
        Valor(nota_, "BaseCalcICMS", simples_ ? 0 : DuasCasas(t.vBC));
        Valor(nota_, "ValorICMS", DuasCasas(t.vICMS));
        Valor(nota_, "BaseCalcICMSsubstituicao", DuasCasas(t.vBCST));
        Texto(nota_, "Cod Tribut", cstUltimo_);
    } else {
        Texto(nota_, "Cod Tribut", csosnUltimo_);
        Texto(nota_, "ALIQICMS", "0");
        Valor(nota_, "ValorICMS", 0);
        // This column takes the credit rate of the last product, with two decimals; the situation
        // code itself went into "Cod Tribut" above.
        Texto(nota_, "CSOSN", DecimalParaTextoSistema(DuasCasas(pCredSN_)));
        Texto(nota_, "CRT", DecimalParaTextoSistema(DuasCasas(0)));
    }
    const std::pair<const char*, double> valores[] = {
        {"ValorICMSsubstituicao", t.vST},
        {"ValorTotalProdutos", t.vProd},
        {"ValorTotalNOTA", t.vNF},
        {"ValorTotalIPI", t.vIPI},
        {"ValorFrete", t.vFrete},
        {"ValorSeguro", t.vSeg},
        {"V25", t.vDesc},
        {"OutrasDespesas", t.vOutro},
    };
    for (const auto& [campo, v] : valores) Valor(nota_, campo, DuasCasas(v));
    Valor(nota_, "VALORPIS", 0);
    Valor(nota_, "VALORCONFINS", 0);
    // With a CST a failed stock update is cancelled and the import goes on; with a CSOSN it is
    // raised and ends the import. Icms makes the same distinction for each product.
    const bool protegido = !csosn;
    AlterarEstoqueDaLinha(protegido, [&](TDataSet& estoque) {
        if (!csosn) Texto(estoque, "QteEstoque", estoque.FieldByName("QtdDefault").AsString());
        if (!MateriaComAliquota()) Texto(estoque, "PercBaseCalc", itens_.FieldByName("AliqICMS").AsString());
        if (csosn) Texto(estoque, "CodFabricante", itens_.FieldByName("FCI").AsString());
    });
}

void TImportacaoEntrada::Transporte() {
    const nfe::TTransp& t = nf_.Transp;
    // For a mode without a code the pointer is null and the column is not written, so it keeps
    // what the new record had.
    if (const char* codigo = FretePorConta(t.modFrete)) Texto(nota_, "FretePorConta", codigo);
    const struct {
        const char* Coluna;
        const char* Legenda;
        const std::string& Valor;
    } transportador[] = {
        {"Cnpj/CpfTRANSP", "CNPJ/CPF do transportador", t.Transporta.CNPJCPF},
        {"Transportador", "Nome do transportador", t.Transporta.xNome},
        {"InscEstTRANSP", "Inscrição estadual do transportador", t.Transporta.IE},
        {"EnderecoTRANSP", "Endereço do transportador", t.Transporta.xEnder},
        {"MunicipioTRANSP", "Cidade do transportador", t.Transporta.xMun},
        {"UFtransp", "UF do transportador", t.Transporta.UF},
        {"PlacaVeiculo", "Placa do veículo", t.veicTransp.placa},
        {"UFveiculo", "UF do veículo", t.veicTransp.UF},
    };
    TCortes cortes;
    for (const auto& c : transportador) TextoCortado(nota_, c.Coluna, c.Legenda, c.Valor, &cortes);
    // The service value of a retention stands for the freight; without one the invoice's freight stays.
    if (ComRetencao(t.retTransp)) Valor(nota_, "ValorFrete", DuasCasas(t.retTransp.vServ));
    // Unlike the freight, these columns are written without a retention as well. ComRetencao is
    // then false, which means the numbers are 0 and the CFOP is empty.
    Valor(nota_, "BICMS", DuasCasas(t.retTransp.vBCRet));
    Valor(nota_, "Numero", DuasCasas(t.retTransp.pICMSRet));
    Texto(nota_, "CFOP1", t.retTransp.CFOP);
    nota_.FieldByName("ClasFisc_C").SetAsInteger(t.retTransp.cMunFG);
    // Volumes are optional in an NF-e: without them the volume columns stay empty.
    if (!t.Vol.Empty()) {
        // The record has room for one volume group, so the first is taken and the quantities and
        // weights of further groups are not added to it.
        const nfe::TVolCollectionItem& v = t.Vol.Items(0);
        const struct {
            const char* Coluna;
            const char* Legenda;
            double Valor;
        } numeros[] = {{"Quantidade", "Quantidade de volumes", static_cast<double>(v.qVol)},
                       {"PesoBruto", "Peso bruto", v.pesoB},
                       {"PesoLiquido", "Peso líquido", v.pesoL}};
        // With the decimals their columns show; a number whose whole part does not fit is left out, never cut.
        for (const auto& n : numeros) {
            // No value means the number does not fit. The column is then emptied explicitly and a
            // line with the full number joins cortes, so the clerk can read what was left out.
            const std::optional<std::string> texto = NumeroCabivel(nota_, n.Coluna, n.Valor);
            Texto(nota_, n.Coluna, texto.value_or(""));
            if (!texto)
                cortes.push_back(std::string(n.Legenda) + " deixado vazio: " + DecimalParaTextoSistema(n.Valor) +
                                 " não cabe na coluna");
        }
        TextoCortado(nota_, "Especie", "Espécie dos volumes", v.esp, &cortes);
        TextoCortado(nota_, "Marca", "Marca dos volumes", v.marca, &cortes);
    }
    Texto(nota_, "Infcomplementar", nf_.InfAdic.infCpl);
    Texto(nota_, "OPCIONAL", nf_.InfAdic.infAdFisco);
    for (const std::string& linha : cortes) Resposta(linha);
}

// The first payment's form and condition. What it says was paid is no total of the invoice (nothing for a form
// "sem pagamento", more with change given, a part with several payments): the record keeps the invoice's own.
void TImportacaoEntrada::Pagamento() {
    // By now the record, lines and stock rows have been written, so the promise that nothing was
    // imported holds through the caller's rollback.
    if (nf_.pag.Empty()) throw EROZuException("A NFE não tem grupo de pagamento (pag): nada foi importado.");
    const nfe::TpagCollectionItem& pag = nf_.pag.Items(0);
    if (pag.indPag == ipVista) Texto(nota_, "CondicaoPag", "A VISTA");
    if (pag.indPag == ipPrazo) Texto(nota_, "CondicaoPag", "A PRAZO");
    // A negative index means the payment type has no entry in ItensTipoPagamento; the test keeps
    // it from indexing the array, and tipopag is left alone.
    const int item = ItemTipoPagamento(pag.tPag);
    if (item >= 0) Texto(nota_, "tipopag", ItensTipoPagamento[item]);
    if (pag.indPag != ipPrazo) return;
    // The record has four sets of instalment columns, so with six instalments the last two are not
    // recorded; with none the loop does not run. The second one fills BOLETO2, VENC2 and VALOR2,
    // and its BOLETO text comes from its position, not from the supplier's number.
    for (int k = 0; k < std::min(4, nf_.Cobr.Dup.Count()); ++k) {
        const nfe::TDupCollectionItem& dup = nf_.Cobr.Dup.Items(k);
        const std::string n = std::to_string(k + 1);
        Texto(nota_, ("BOLETO" + n).c_str(), NumeroComZeros(k + 1, 3));
        nota_.FieldByName("VENC" + n).SetAsDateTime(dup.dVenc);
        Valor(nota_, ("VALOR" + n).c_str(), dup.vDup);
    }
}

void TImportacaoEntrada::Concluir() {
    // The Id of an NF-e is "NFe" followed by the 44 digits of the key, so the key starts at
    // position 3. The length test keeps a shorter Id from raising in substr and gives an empty
    // key, which becomes a reminder instead of a failure.
    const std::string chave = nf_.infNFe.ID.size() > 3 ? nf_.infNFe.ID.substr(3, 44) : "";
    Texto(nota_, "Chave_acesso", chave);
    if (chave.empty()) lembretes_.push_back("A chave nao foi importada");
    if (nota_.FieldByName("NaturezaOp").AsString() == NaturezaDevolucaoVenda)
        lembretes_.push_back("OBRIGATORIO CONSTAR DADOS ADICIONAIS DA NF REFERENTE PARA SPED.");
    // Pending edits of the line and the record are closed first, and the record is then reopened
    // because the caller expects to find it in editing.
    itens_.CheckBrowseMode();
    nota_.CheckBrowseMode();
    nota_.Edit();
    Resposta("NOTA IMPORTADA COM SUCESSO");
}
