#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"

#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/dfe/EventoExterno.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFeCampos.h"
#include "fiscal/mdfe/pmdfePagamento.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

using namespace ::leitura;

namespace {

namespace L = layout::evento;

void LerPedido(TLeitor& Leitor, TInfEvento& Ev, TSignature& Assinatura) {
    if (!Leitor.rExtrai(2, L::infEvento).empty()) {
        Ev.Id = Leitor.rAtributo("Id=", L::infEvento.TAG).ToString();
        Ev.SetcOrgao(Inteiro(Leitor, L::cOrgao));
        Ev.tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, L::tpAmb));
        Ev.CNPJCPF = Leitor.rCampoCNPJCPF();
        Ev.chMDFe = Texto(Leitor, L::chMDFe);
        Ev.dhEvento = DataHora(Leitor, L::dhEvento);
        Ev.tpEvento = Codigo(StrToTpEventoMDFe, Texto(Leitor, L::tpEvento));
        Ev.nSeqEvento = Inteiro(Leitor, L::nSeqEvento);
        Ev.Fusos = Leitor.Fusos;
    }
    if (!Leitor.rExtrai(3, L::detEvento).empty()) {
        TDetEvento& D = Ev.detEvento;
        Ev.versaoEvento = Leitor.rAtributo("versaoEvento=", L::detEvento.TAG).ToString();
        D.descEvento = Texto(Leitor, L::descCanc);
        D.nProt = Texto(Leitor, L::nProt);
        D.dtEnc = Data(Leitor, L::dtEnc);
        D.cUF = Inteiro(Leitor, L::cUF);
        D.cMun = Inteiro(Leitor, L::cMun);
        D.xJust = Texto(Leitor, L::xJust);
        D.xNome = Texto(Leitor, L::xNome);
        D.CPF = Texto(Leitor, L::CPFCondutor);
        D.cMunCarrega = Inteiro(Leitor, L::cMunCarrega);
        D.xMunCarrega = Texto(Leitor, L::xMunCarrega);
        if (!Leitor.rExtrai(4, L::infViagens).empty())
            D.infViagens = {Inteiro(Leitor, L::qtdViagens), Inteiro(Leitor, L::nroViagem)};
        LerLista(Leitor, 4, L::infDoc, D.infDoc, [&](TInfDocCollectionItem& i) {
            i.cMunDescarga = Inteiro(Leitor, L::cMunDescarga);
            i.xMunDescarga = Texto(Leitor, L::xMunDescarga);
            i.chNFe = Texto(Leitor, L::chNFe);
        });
        LerPagamentos(Leitor, 4, D.infPag);
    }
    Leitor.rExtrai(1, L::eventoMDFe);
    Assinatura.Ler(Leitor);
}

void LerResposta(TLeitor& Leitor, TRetEventoMDFe& Ret) {
    for (int i = 1;; ++i) {
        const std::string Grupo = Leitor.rExtrai(2, L::infEvento, i);
        if (Grupo.empty()) break;
        TRetInfEvento& R = Ret.retEvento.New().RetInfEvento;
        R.XML = Grupo;
        R.Id = Leitor.rAtributo("Id=", L::infEvento.TAG).ToString();
        R.tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, L::tpAmb));
        R.verAplic = Texto(Leitor, L::verAplic);
        R.cOrgao = Inteiro(Leitor, L::cOrgao);
        R.cStat = Inteiro(Leitor, L::cStat);
        R.xMotivo = Texto(Leitor, L::xMotivo);
        R.chMDFe = Texto(Leitor, L::chMDFe);
        R.tpEvento = Codigo(StrToTpEventoMDFe, Texto(Leitor, L::tpEvento));
        R.xEvento = Texto(Leitor, L::xEvento);
        R.nSeqEvento = Inteiro(Leitor, L::nSeqEvento);
        R.dhRegEvento = DataHora(Leitor, L::dhRegEvento);
        R.nProt = Texto(Leitor, L::nProt);
        Ret.tpAmb = R.tpAmb;
        Ret.cStat = R.cStat;
        Ret.xMotivo = R.xMotivo;
    }
    if (Ret.retEvento.Empty()) Ret.retEvento.New();
}

}  // namespace

bool TRetEventoMDFe::LerXml() {
    ErroLeitura.clear();
    bool Resultado = false;
    try {
        Leitor.Arquivo = ConteudoXMLExterno(Leitor.Arquivo, "evento de MDF-e");
        Leitor.Fusos.Limpar();
        if (!Leitor.rExtrai(1, L::eventoMDFe).empty()) {
            LerPedido(Leitor, InfEvento, signature);
            Resultado = true;
        }
        std::string Resposta = Leitor.rExtrai(1, L::retEnvEvento);
        if (Resposta.empty()) Resposta = Leitor.rExtrai(1, L::retEventoMDFe);
        if (Resposta.empty()) return Resultado;
        versao = Leitor.rAtributo("versao=", "").ToString();
        LerResposta(Leitor, *this);
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

bool TEventoMDFe::LerXMLFromString(const std::string& Xml) {
    static constexpr const char* Pedidos[] = {"eventoMDFe"};
    VerificarEventoExterno(Xml, "evento de MDF-e", Pedidos);
    TRetEventoMDFe Ret;
    Ret.Leitor.Arquivo = Xml;
    const bool Resultado = Ret.LerXml();
    TInfEventoCollectionItem& Item = Evento.New();
    Item.InfEvento = Ret.InfEvento;
    Item.InfEvento.SetcOrgao(Ret.InfEvento.cOrgao());
    Item.signature.Assign(Ret.signature);
    if (!Ret.retEvento.Empty()) {
        const std::string Nome = Item.RetInfEvento.NomeArquivo;
        Item.RetInfEvento = Ret.retEvento.Items(0).RetInfEvento;
        Item.RetInfEvento.NomeArquivo = Nome;
    }
    return Resultado;
}

bool TEventoMDFe::LerXML(const std::string& CaminhoArquivo) {
    TLeitor Arquivo;
    Arquivo.CarregarArquivo(CaminhoArquivo);
    return LerXMLFromString(Arquivo.Arquivo);
}

std::string MontarProcEventoMDFe(const std::string& PedidoAssinado, const std::string& Resposta, int k,
                                 const std::string& Versao) {
    TLeitor Pedido;
    Pedido.Arquivo = PedidoAssinado;
    const std::string InfEvento = Pedido.rExtrai(1, L::infEvento, k);
    if (InfEvento.empty()) return "";
    const std::string Chave = Texto(Pedido, L::chMDFe);
    const std::string Assinatura = Pedido.rExtrai(1, "Signature", "", k);
    TLeitor Ret;
    Ret.Arquivo = Resposta;
    for (int i = 1;; ++i) {
        const std::string Resultado = Ret.rExtrai(1, L::infEvento, i);
        if (Resultado.empty()) return "";
        if (Texto(Ret, L::chMDFe) != Chave) continue;
        return MontarEventoProcessado({"procEventoMDFe", "eventoMDFe", "retEventoMDFe"}, NAME_SPACE_MDFE, Versao,
                                      InfEvento, Assinatura, Resultado);
    }
}

}  // namespace mdfe
