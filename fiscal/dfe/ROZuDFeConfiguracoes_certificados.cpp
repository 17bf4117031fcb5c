#include <random>

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/ini/IniFiles.h"

namespace {

// The key that hides the password in memory: random, never zero (so scrambling twice gives the text back).
std::string ChaveMemoria() {
    std::random_device origem;
    std::uniform_int_distribution<int> byte(1, 255);
    std::string chave(16, '\0');
    for (char& c : chave) c = static_cast<char>(byte(origem));
    return chave;
}

}  // namespace

TCertificadosConf::TCertificadosConf(TConfiguracoes& AConfiguracoes)
    : FPConfiguracoes(AConfiguracoes), FK(ChaveMemoria()) {}

void TCertificadosConf::SetURLPFX(const std::string& Valor) {
    if (Valor == FURLPFX) return;
    FURLPFX = Valor;
    if (TDFeSSL* ssl = FPConfiguracoes.SSL()) ssl->SetURLPFX(Valor);
}

void TCertificadosConf::SetArquivoPFX(const std::string& Valor) {
    if (Valor == FArquivoPFX) return;
    FArquivoPFX = Valor;
    if (TDFeSSL* ssl = FPConfiguracoes.SSL()) ssl->SetArquivoPFX(Valor);
}

void TCertificadosConf::SetDadosPFX(const std::string& Valor) {
    if (Valor == FDadosPFX) return;
    FDadosPFX = Valor;
    if (TDFeSSL* ssl = FPConfiguracoes.SSL()) ssl->SetDadosPFX(Valor);
}

void TCertificadosConf::SetNumeroSerie(const std::string& Valor) {
    const std::string numero = Trim(UpperCase(StringReplace(Valor, " ", "")));
    if (numero == FNumeroSerie) return;
    FNumeroSerie = numero;
    if (TDFeSSL* ssl = FPConfiguracoes.SSL()) ssl->SetNumeroSerie(numero);
}

std::string TCertificadosConf::Senha() const { return Embaralhar(FSenha, FK); }

void TCertificadosConf::SetSenha(const std::string& Valor) {
    const std::string embaralhada = Embaralhar(Valor, FK);
    if (embaralhada == FSenha) return;
    FSenha = embaralhada;
    if (TDFeSSL* ssl = FPConfiguracoes.SSL()) ssl->SetSenha(Valor);
}

void TCertificadosConf::Assign(const TCertificadosConf& DeCertificadosConf) {
    SetDadosPFX(DeCertificadosConf.DadosPFX());
    SetSenha(DeCertificadosConf.Senha());
    SetNumeroSerie(DeCertificadosConf.NumeroSerie());
    SetArquivoPFX(DeCertificadosConf.ArquivoPFX());
    SetURLPFX(DeCertificadosConf.URLPFX());
    VerificarValidade = DeCertificadosConf.VerificarValidade;
}

// The certificate keys go into "DFe" even without a component section.
void TCertificadosConf::GravarIni(TMemIniFile& AIni) const {
    AIni.MarcarSigiloso();  // the certificate with its key, and its password
    AIni.WriteString("DFe", "URLPFX", URLPFX());
    AIni.WriteString("DFe", "ArquivoPFX", ArquivoPFX());
    AIni.WriteString("DFe", "DadosPFX", CodificarBase64(DadosPFX()));
    AIni.WriteString("DFe", "Senha", FPConfiguracoes.CifrarSenhaIni(Senha()));
    AIni.WriteString("DFe", "NumeroSerie", NumeroSerie());
    AIni.WriteBool("DFe", "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LerIni(const TMemIniFile& AIni) {
    SetURLPFX(AIni.ReadString("DFe", "URLPFX", URLPFX()));
    SetArquivoPFX(AIni.ReadString("DFe", "ArquivoPFX", ArquivoPFX()));
    if (AIni.ValueExists("DFe", "DadosPFX")) {
        std::string dados;
        if (TentarDecodificarBase64(Trim(AIni.ReadString("DFe", "DadosPFX", "")), dados)) SetDadosPFX(dados);
    }
    if (AIni.ValueExists("DFe", "Senha"))
        SetSenha(FPConfiguracoes.DecifrarSenhaIni(AIni.ReadString("DFe", "Senha", ""), FPConfiguracoes.ChaveCryptINI));
    SetNumeroSerie(AIni.ReadString("DFe", "NumeroSerie", NumeroSerie()));
    VerificarValidade = AIni.ReadBool("DFe", "VerificarValidade", VerificarValidade);
}
