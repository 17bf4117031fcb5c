#include "NFeWFixture.h"

#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace nfe_teste {

using namespace nfe;

void PreencherNFe(TNFe& NFe, double Versao) {
    NFe.infNFe.Versao = Versao;
    TIde& ide = NFe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "Venda de produção do estabelecimento";
    ide.indPag = ipPrazo;
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 123;
    ide.dEmi = EncodeDateTime(2024, 3, 5, 10, 0, 0);
    ide.dSaiEnt = EncodeDateTime(2024, 3, 6, 0, 0, 0);
    ide.tpNF = tnSaida;
    ide.idDest = doInterestadual;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taProducao;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "TALVI 1.0";

    TEmit& emit = NFe.Emit;
    emit.CNPJCPF = "12345678000195";
    emit.xNome = "Comércio de Peças Ação Ltda";
    emit.xFant = "Peças Ação";
    emit.EnderEmit.xLgr = "Rua da Consolação";
    emit.EnderEmit.nro = "1200";
    emit.EnderEmit.xBairro = "Consolação";
    emit.EnderEmit.cMun = 3550308;
    emit.EnderEmit.xMun = "São Paulo";
    emit.EnderEmit.UF = "SP";
    emit.EnderEmit.CEP = 1302001;
    emit.EnderEmit.cPais = 1058;
    emit.EnderEmit.xPais = "BRASIL";
    emit.EnderEmit.fone = "(11) 3214-5678";
    emit.IE = "111.222.333.444";
    emit.CRT = crtRegimeNormal;

    TDest& dest = NFe.Dest;
    dest.CNPJCPF = "11.222.333/0001-81";
    dest.xNome = "Transportes Ação Mineira S.A.";
    dest.EnderDest.xLgr = "Avenida Getúlio Vargas";
    dest.EnderDest.nro = "45";
    dest.EnderDest.xCpl = "Galpão 2";
    dest.EnderDest.xBairro = "Centro";
    dest.EnderDest.cMun = 3106200;
    dest.EnderDest.xMun = "Belo Horizonte";
    dest.EnderDest.UF = "MG";
    dest.EnderDest.CEP = 30112000;
    dest.EnderDest.cPais = 1058;
    dest.EnderDest.xPais = "BRASIL";
    dest.indIEDest = inContribuinte;
    dest.IE = "0623079040081";
    dest.Email = "compras@example.com.br";
}

std::string ChaveFixture() {
    const std::string inicio = "3524031234567800019555001000000123112345678";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

std::string ChaveReferenciada(const std::string& Modelo) {
    const std::string inicio = "31240211222333000181" + Modelo + "001000000045100000045";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

void PrepararEscritor(TNFeW& W) { W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN); }

std::string Alertas(const TNFeW& W) {
    std::string r;
    for (int i = 0; i < W.Gerador.ListaDeAlertas.Count(); ++i) r += W.Gerador.ListaDeAlertas[i] + "\n";
    return r;
}

int ContarAlertas(const TNFeW& W, const std::string& Trecho) {
    int n = 0;
    for (int i = 0; i < W.Gerador.ListaDeAlertas.Count(); ++i)
        if (W.Gerador.ListaDeAlertas[i].find(Trecho) != std::string::npos) ++n;
    return n;
}

std::string Elemento(const std::string& Xml, const std::string& Tag) {
    const size_t inicio = Xml.find("<" + Tag + ">");
    if (inicio == std::string::npos) return "";
    const std::string fim = "</" + Tag + ">";
    const size_t final = Xml.find(fim, inicio);
    return final == std::string::npos ? "" : Xml.substr(inicio, final + fim.size() - inicio);
}

}  // namespace nfe_teste
