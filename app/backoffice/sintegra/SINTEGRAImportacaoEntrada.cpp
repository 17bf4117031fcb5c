// "Carregar XML de NF Ent": an NF-e the company received (a purchase or a returned sale), stored as an incoming
// goods note (Entrada "X") with one line per item, the issuer as a supplier and its products registered or updated
// in the stock tables estoque, materia and matforn.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
#include "app/base/RegrasEntradaNFe.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TextoQt.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* TiposMercadoria =
    " Defina Tipo de Mercadoria: 00-revenda 01-materia 02-embalagem 03-em processo 04-Prod Acab 07-Uso/Cons "
    "99-outros";

// What the clerk answered for one item of the NF-e before the import's transaction began: whether the product was
// known, and for a new one its code (empty: the suggestion shown) and type.
struct TRespostaItem {
    int Item = 0;  // the NF-e's item, from 1
    bool Conhecido = false;
    std::string Codigo, Sugerido, Tipo;
};

// The stock changed at another station while the import asked: nothing was stored.
std::string TextoEstoqueMudou(const std::string& Produto) {
    return "O cadastro do produto " + Produto +
           " mudou em outra estação enquanto a importação perguntava: nada foi importado. Importe a NF-e de novo.";
}

// One received NF-e written into the note, its lines and the stock, inside the caller's transaction, with the answers
// the clerk gave before it (Perguntar): no question waits for the clerk while the transaction is open.
class TEntradaSintegra {
public:
    TEntradaSintegra(Tfrmmodule& Modulo, const nfe::TNFe& NF, bool Simples)
        : nf_(NF),
          simples_(Simples),
          devolucao_(NaturezaDevolucao(NF.Ide.natOp)),
          nota_(Modulo.DataSet("tblnota")),
          itens_(Modulo.DataSet("tblitensnota")),
          estoque_(Modulo.DataSet("tblestoque")),
          prod_(Modulo.DataSet("tblprod")),
          matforn_(Modulo.DataSet("tblmatforn")),
          clientes_(Modulo.DataSet("tblclientes")) {}

    void Fornecedor() {
        const nfe::TEmit& e = nf_.Emit;
        TClienteNFe parte = ClienteDaParte(DocumentoParteNFe(e.CNPJCPF), e.IE, e.xNome, e.EnderEmit, "SN");
        parte.Cliente = false;
        RegistrarClienteNFe(clientes_, parte);
        if (LocalizarCliente(clientes_, parte.CNPJ)) fornecedor_ = clientes_.FieldByName("Codigo1").AsFloat();
    }

    // The notices and questions of one item, in the order the clerk reads them, before the transaction: a new
    // product's code and type. Nullopt when the clerk called the import off. Rows read: what the server holds now,
    // with the new products of the items before.
    std::optional<TRespostaItem> Perguntar(const nfe::TDetCollectionItem& Det) {
        const nfe::TProd& p = Det.Prod;
        TRespostaItem resposta;
        resposta.Item = ++perguntados_;
        const std::string referencia = Cabivel(matforn_, "Referencia", Maiusculas(p.xProd));
        ConferirQuantidade(p, referencia, resposta.Item);
        if (Utf8Prefixo(p.NCM, 4) == "3814") Prompter().Mensagem("ALIQUOTA DESTE PRODUTO NO CADASTRO DEVE SER 25%");
        if (devolucao_)
            Prompter().Mensagem(
                "DEVERA HAVER TEXTO NA DESCRICAO DE COMPLEMENTO P/ SAIR NO C113 DO SPED E N° DA NF REF");
        if (UnidadeCaixa(p.uCom)) Prompter().Mensagem("aLIQUOTA P/ CAIXAS NO CADASTRO DEVE SER 12%");
        resposta.Conhecido = Conhecido(p) || novas_.contains(referencia);
        if (resposta.Conhecido) return resposta;
        resposta.Sugerido = std::to_string(ProximoCodigoEstoque(estoque_) + static_cast<int64_t>(novas_.size()));
        const auto codigo = CodigoNovo(p, resposta.Sugerido);
        if (!codigo) return std::nullopt;
        const auto tipo = Prompter().PerguntarTexto("Tipo Mercadoria", p.xProd + TiposMercadoria, "");
        if (!tipo) return std::nullopt;
        resposta.Codigo = *codigo;
        resposta.Tipo = Trim(*tipo);
        novas_.insert(referencia);
        codigos_.push_back(*codigo);
        return resposta;
    }

    void Item(const nfe::TDetCollectionItem& Det, const TRespostaItem& Resposta) {
        const nfe::TProd& p = Det.Prod;
        Valor(nota_, "OutrasDespesas", Arredondado(p.vOutro));
        TextoCabivel(nota_, "OP1", p.xPed);
        itens_.Append();
        Texto(nota_, "Cfop", CfopEntrada(p.CFOP));
        Texto(nota_, "NaturezaOp", devolucao_ ? "DEVOLUCAO DE VENDA" : "COMPRA DE MATERIA PRIMA");
        if (devolucao_) {
            if (!nf_.Ide.NFref.Empty()) Texto(nota_, "Redespacho", std::to_string(nf_.Ide.NFref.Items(0).RefNF.nNF));
            if (const std::string cfop = CfopDevolucao(p.CFOP); !cfop.empty()) Texto(nota_, "Cfop", cfop);
        }
        const std::string unidade = UnidadeEstoque(p.uCom);
        matforn_.Refresh();
        if (Conhecido(p) != Resposta.Conhecido) throw EROZuException(TextoEstoqueMudou(p.xProd));
        if (Resposta.Conhecido) {
            Atualizar(Det, unidade, Resposta.Item);
        } else {
            Criar(Det, unidade, Resposta);
        }
        Icms(Det);
        const nfe::TIPI& ipi = Det.Imposto.IPI;
        TextoCabivel(itens_, "Enq_ipi", ipi.clEnq);
        CodigosDoRegime();
        TextoCabivel(itens_, "AliqIPI", DecimalParaTextoSistema(ipi.pIPI));
        Valor(itens_, "ValorIPI", Arredondado(ipi.vIPI));
        EscreverPisCofins(itens_, nota_, Det, false);
        itens_.Post();
        nota_.Post();
        nota_.Edit();
    }

    const TSituacaoUltimoItem& Ultimo() const { return ultimo_; }

private:
    std::string CfopDaLinha(const std::string& CfopNFe) const {
        const std::string cfop = devolucao_ ? CfopDevolucao(CfopNFe) : "";
        return cfop.empty() ? CfopEntrada(CfopNFe) : cfop;
    }

    // A product the supplier sold before: new price, supplier and quantity.
    void Atualizar(const nfe::TDetCollectionItem& Det, const std::string& Unidade, int Item) {
        const nfe::TProd& p = Det.Prod;
        estoque_.Edit();
        Valor(estoque_, "Preco", Arredondado(p.vUnCom));
        Valor(estoque_, "PrecoVenda", Arredondado(p.vUnCom));
        TextoCabivel(estoque_, "CodFabricante", p.nFCI);
        TextoCabivel(estoque_, "Fornecedor", nf_.Emit.xNome);
        const double quantidade = NumeroDoTexto(Campo(estoque_, "QtdDefault"), "QtdDefault");
        Texto(estoque_, "QtdDefault", QuantidadeEstoque(estoque_, quantidade + p.qCom, Item, Maiusculas(p.xProd)));
        Linha(Det, Unidade, Arredondado(p.vProd));
        estoque_.Post();
    }

    // The stock quantity the item leaves, added to what the items of its product before it left: raises before
    // anything is written when even its whole part does not fit.
    void ConferirQuantidade(const nfe::TProd& P, const std::string& Referencia, int Item) {
        auto total = totais_.find(Referencia);
        if (total == totais_.end()) {
            const double atual = Conhecido(P) ? NumeroDoTexto(Campo(estoque_, "QtdDefault"), "QtdDefault") : 0;
            total = totais_.emplace(Referencia, atual).first;
        }
        total->second += P.qCom;
        QuantidadeEstoque(estoque_, total->second, Item, Maiusculas(P.xProd));
    }

    // Whether the supplier sold the product before: its reference in matforn, with a stock row.
    bool Conhecido(const nfe::TProd& P) {
        return matforn_.Locate("Referencia", {Q(Cabivel(matforn_, "Referencia", Maiusculas(P.xProd)))}) &&
               estoque_.Locate("CodBarra", {Q(Campo(matforn_, "CodBarra"))});
    }

    // A new product, with the code and type the clerk gave: the stock row, the product row and the supplier's link.
    // A code another station took meanwhile refuses the import.
    void Criar(const nfe::TDetCollectionItem& Det, const std::string& Unidade, const TRespostaItem& Resposta) {
        const nfe::TProd& p = Det.Prod;
        const int64_t item = CodigoNovoEstoque(estoque_);
        const std::string codigo = Resposta.Codigo.empty() ? Resposta.Sugerido : Resposta.Codigo;
        if (estoque_.Locate("CodBarra", {Q(codigo)})) throw EROZuException(TextoEstoqueMudou(p.xProd));
        const std::string descricao = Maiusculas(p.xProd);
        const double preco = Arredondado(p.vUnCom);
        for (TDataSet* ds : {&estoque_, &prod_}) {
            TDataSet& d = *ds;
            d.Append();
            if (ds == &estoque_) d.FieldByName("ITENSCOMPOSICAO").SetAsInteger(item);
            TextoCabivel(d, "CodBarra", codigo);
            TextoCabivel(d, "ClasseFiscal", p.NCM);
            TextoCabivel(d, "SubGrupo", Utf8Prefixo(p.NCM, 2));
            TextoCabivel(d, "Grupo", Resposta.Tipo.empty() ? "01" : Resposta.Tipo);
            TextoCabivel(d, "Cfop", ApenasNumeros(p.CFOP));
            TextoCabivel(d, "Descricao", descricao);
            TextoCabivel(d, "Referencia", descricao);
            Texto(d, "QtdDefault", QuantidadeEstoque(d, p.qCom, Resposta.Item, descricao));
            TextoCabivel(d, "Unidade", Unidade);
            Valor(d, "Preco", preco);
            Valor(d, "PrecoVenda", preco);
            Valor(d, "MargemLucro", 0);
            TextoCabivel(d, "Fornecedor", nf_.Emit.xNome);
            Texto(d, "ProdutoFinal", "M");
            if (ds == &estoque_) {
                d.FieldByName("UltCompra").SetAsDateTime(nf_.Ide.dEmi);
                ValorMonetario(d, "TCOMPRA", preco * p.qCom);
                TextoCabivel(d, "CodFabricante", p.nFCI);
            }
            d.Post();
        }
        matforn_.Append();
        Valor(matforn_, "NumCLI", fornecedor_);
        Texto(matforn_, "CodBarra", Campo(estoque_, "CodBarra"));
        TextoCabivel(matforn_, "Codprod", Maiusculas(p.cProd));
        TextoCabivel(matforn_, "Referencia", descricao);
        TextoCabivel(matforn_, "Descprod", descricao);
        Valor(matforn_, "ValorUnit", p.vUnCom);
        TextoCabivel(matforn_, "Unid", Unidade);
        matforn_.Post();
        Linha(Det, Unidade, p.vProd);
        TextoCabivel(itens_, "IPI", p.EXTIPI);
    }

    // The code of a new product, asked until it is free in the stock and among the new products of the items before
    // (an empty answer takes the suggestion); nullopt when the box is cancelled.
    std::optional<std::string> CodigoNovo(const nfe::TProd& P, const std::string& Sugerido) {
        for (;;) {
            const auto resposta = Prompter().PerguntarTexto(
                "informe novo codigo do produto", P.cProd + " " + P.xProd + " Codigo sugerido: " + Sugerido, "");
            if (!resposta) return std::nullopt;
            const std::string codigo =
                Trim(*resposta).empty() ? Sugerido : Cabivel(estoque_, "CodBarra", Trim(*resposta));
            if (!estoque_.Locate("CodBarra", {Q(codigo)}) && std::ranges::find(codigos_, codigo) == codigos_.end())
                return Trim(*resposta).empty() ? std::string() : codigo;
            Prompter().Mensagem("O codigo " + codigo + " ja existe no estoque. Informe outro codigo.");
        }
    }

    // The line from the item and the stock row it stands for.
    void Linha(const nfe::TDetCollectionItem& Det, const std::string& Unidade, double Total) {
        const nfe::TProd& p = Det.Prod;
        const std::string classe = Campo(estoque_, "ClasseFiscal");
        Texto(itens_, "Cfop", CfopDaLinha(p.CFOP));
        TextoCabivel(itens_, "OP2", Maiusculas(p.xProd));
        Texto(itens_, "CodBarra", Campo(estoque_, "CodBarra"));
        Texto(itens_, "Descprod", Campo(estoque_, "Descricao"));
        Texto(itens_, "CLFiscal", classe);
        Texto(itens_, "MED", Campo(estoque_, "Grupo"));
        Texto(itens_, "COMB", Utf8Prefixo(classe, 2));
        Valor(itens_, "ValorTotal", Total);
        Valor(itens_, "VOUTRO", Arredondado(p.vDesc));
        TextoCabivel(itens_, "FCI", p.nFCI);
        TextoCabivel(itens_, "INFO_FCI", Det.infAdProd);
        const std::string aliquota = Campo(estoque_, "PercBaseCalc");
        if (!aliquota.empty()) Texto(itens_, "AliqICMS", aliquota);
        CodigosDoRegime();
        Valor(itens_, "Qte", p.qCom);
        TextoCabivel(itens_, "Unid", Unidade);
        Valor(itens_, "ValorUnit", Arredondado(p.vUnCom));
    }

    void CodigosDoRegime() {
        Texto(itens_, "Cod_ipi", simples_ ? "49" : "01");
        if (simples_) Texto(itens_, "CST", "090");
    }

    bool MateriaComAliquota() {
        if (!prod_.Locate("CodBarra", {Q(Campo(itens_, "CodBarra"))})) return false;
        return !Campo(prod_, "PercBaseCalc").empty();
    }

    // The stock row of the line, changed and stored; a failure leaves it as it was.
    void AlterarEstoque(const std::function<void(TDataSet&)>& Alterar) {
        if (!estoque_.Locate("CodBarra", {Q(Campo(itens_, "CodBarra"))})) return;
        try {
            estoque_.Edit();
            Alterar(estoque_);
            estoque_.Post();
        } catch (const std::exception&) {
            estoque_.Cancel();
        }
    }

    void Icms(const nfe::TDetCollectionItem& Det) {
        const nfe::TICMS& icms = Det.Imposto.ICMS;
        const bool comAliquota = MateriaComAliquota();
        if (icms.CSOSN == csosnVazio) {
            ultimo_.CST = OrigemMercadoriaToStr(icms.orig) + CSTIcmsToStr(icms.CST);
            ultimo_.CSOSN.clear();
            TextoCabivel(itens_, "CST", ultimo_.CST);
            TextoCabivel(nota_, "ALIQICMS", DecimalParaTextoSistema(icms.pICMS));
            CodigoNumerico(itens_, "Codicms", ultimo_.CST);
            TextoCabivel(itens_, "Modbc", DeterminacaoBaseIcmsToStr(icms.modBC));
            Valor(itens_, "Basecalc", simples_ ? 0 : Arredondado(icms.vBC));
            if (!comAliquota) TextoCabivel(itens_, "AliqICMS", DecimalParaTextoSistema(icms.pICMS));
            Valor(itens_, "Valoricms", Arredondado(icms.vICMS));
            ultimo_.IcmsLinhas += Arredondado(icms.vICMS);
            AlterarEstoque([&](TDataSet& estoque) {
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
        ultimo_.CSOSN = CSOSNIcmsToStr(icms.CSOSN);
        ultimo_.pCredSN = icms.pCredSN;
        TextoCabivel(itens_, "CST", ultimo_.CSOSN);
        Texto(nota_, "Regime", "SN");
        Texto(itens_, "AliqICMS", "0");
        Valor(itens_, "Valoricms", 0);
        AlterarEstoque([&](TDataSet& estoque) {
            Texto(estoque, "QteEstoque", Campo(estoque, "QtdDefault"));
            if (!comAliquota) Texto(estoque, "PercBaseCalc", Campo(itens_, "AliqICMS"));
            Texto(estoque, "CodFabricante", Campo(itens_, "FCI"));
        });
    }

    const nfe::TNFe& nf_;
    const bool simples_, devolucao_;
    TDataSet &nota_, &itens_, &estoque_, &prod_, &matforn_, &clientes_;
    double fornecedor_ = 0;
    TSituacaoUltimoItem ultimo_;
    std::set<std::string> novas_;           // the references of the new products asked for
    std::vector<std::string> codigos_;      // and the codes given to them
    std::map<std::string, double> totais_;  // the stock quantity each reference reaches, item by item
    int perguntados_ = 0;
};

}  // namespace

void TFRMSINTEGRA::BitBtn26Click() {
    const nfe::TNFe* carregada = CarregarNFe("Todos os Arquivos (*.*)|*.*");
    if (!carregada) return;
    const nfe::TNFe& nf = *carregada;
    Gauge1->setValue(2);
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    TDataSet& nota = DS("tblnota");
    for (const char* nome : {"tblnota", "tblitensnota", "tblestoque", "tblprod", "tblmatforn", "tblclientes"})
        if (!DS(nome).Active()) DS(nome).Open();
    nota.SetFiltered(false);

    const std::string numero = std::to_string(nf.Ide.nNF);
    if (JaImportado(conexao, numero, nf.Emit.xNome, nf.Ide.dEmi)) {
        Prompter().Mensagem("Esta NFE ja esta cadastrada no sistema. Em caso de modificações localize e exclua a Nf " +
                            numero);
        return;
    }
    std::vector<TMesmoNumero> renomear;
    for (const TMesmoNumero& m : MesmoNumero(conexao, numero)) {
        if (m.CTeProprio()) {
            Prompter().Mensagem(m.Conflito());
            return;
        }
        if (m.Saida != "X") continue;
        Prompter().Mensagem("NF DE SAIDA COM MESMO NUMERO ENCONTRADA, A MESMA SERA RENOMEIADA PARA " + m.NotaFiscal +
                            "-SAI");
        renomear.push_back(m);
    }
    const std::string chave = ChaveNFe(nf);
    const bool devolucao = NaturezaDevolucao(nf.Ide.natOp);
    const bool recebida =
        ApenasNumeros(nf.Emit.CNPJCPF) != ApenasNumeros(LerEmpresaConectada(modulo_).FieldByName("CNPJ").AsString());
    ListarEmitente(nf.Emit.xNome);

    TEntradaSintegra entrada(modulo_, nf, regime_ == "SN");
    for (const char* nome : {"tblestoque", "tblprod", "tblmatforn"}) DS(nome).Refresh();
    std::vector<TRespostaItem> respostas;
    for (const nfe::TDetCollectionItem& det : nf.Det) {
        std::optional<TRespostaItem> resposta = entrada.Perguntar(det);
        if (!resposta) return;
        respostas.push_back(std::move(*resposta));
    }

    EmTransacaoImportacao([&] {
        for (const TMesmoNumero& m : renomear) RenomearSaida(conexao, m);
        for (const char* nome : {"tblnota", "tblestoque", "tblprod", "tblmatforn"}) DS(nome).Refresh();
        nota.Append();
        EscreverIdentificacaoNFe(nota, nf);
        Texto(nota, recebida ? "Entrada" : "Saida", "X");
        const nfe::TEmit& e = nf.Emit;
        EscreverParteNFe(nota, e.CNPJCPF, e.IE, e.xNome, e.EnderEmit);
        Texto(nota, "Regime", "SN");
        nota.Post();
        nota.Edit();
        entrada.Fornecedor();
        int linha = 0;
        for (const nfe::TDetCollectionItem& det : nf.Det) {
            entrada.Item(det, respostas[linha]);
            Gauge1->setValue(2 + 88 * ++linha / nf.Det.Count());
        }
        EscreverTotaisNFe(nota, nf, entrada.Ultimo(), true, regime_ == "SN");
        EscreverTransporteNFe(nota, nf);
        EscreverParcelasNFe(nota, nf);
        TextoCabivel(nota, "Infcomplementar", nf.InfAdic.infCpl);
        TextoCabivel(nota, "OPCIONAL", nf.InfAdic.infAdFisco);
        TextoCabivel(nota, "Chave_acesso", chave);
        nota.Post();
    });
    SessaoDaJanela(this).NotasFiscais->Clear();
    if (chave.empty()) Prompter().Mensagem("A chave nao foi importada");
    if (devolucao) Prompter().Mensagem("OBRIGATORIO CONSTAR DADOS ADICIONAIS DA NF REFERENTE PARA SPED.");
    nota.Edit();
    Gauge1->setValue(100);
}
