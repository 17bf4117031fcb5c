/*
 * Keeps where the client certificate comes from (a URL, a file, raw data or a serial number) and
 * hands a changed value on to the SSL facade when the configuration has one. The password is not
 * held here but read from and written to ConfSSL(). Saving, loading and copying use the same
 * getters and setters, so a value taken from the INI or from another configuration reaches the
 * facade just as a direct call does.
 */
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

TCertificadosConf::TCertificadosConf(TConfiguracoes& AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}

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
    // Spaces and letter case do not count: "0a 1b" becomes "0A1B", so setting either form after
    // the other changes nothing and the facade is not called.
    const std::string numero = Trim(UpperCase(StringReplace(Valor, " ", "")));
    if (numero == FNumeroSerie) return;
    FNumeroSerie = numero;
    if (TDFeSSL* ssl = FPConfiguracoes.SSL()) ssl->SetNumeroSerie(numero);
}

std::string TCertificadosConf::Senha() const { return FPConfiguracoes.ConfSSL().Senha(); }

// With an owner the facade also unloads a certificate loaded with another password.
void TCertificadosConf::SetSenha(const std::string& Valor) { FPConfiguracoes.ConfSSL().SetSenha(Valor); }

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
    // The raw certificate bytes are binary and would not survive in a text line.
    AIni.WriteString("DFe", "DadosPFX", CodificarBase64(DadosPFX()));
    AIni.WriteString("DFe", "Senha", FPConfiguracoes.CifrarSenhaIni(Senha()));
    AIni.WriteString("DFe", "NumeroSerie", NumeroSerie());
    AIni.WriteBool("DFe", "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LerIni(const TMemIniFile& AIni) {
    SetURLPFX(AIni.ReadString("DFe", "URLPFX", URLPFX()));
    SetArquivoPFX(AIni.ReadString("DFe", "ArquivoPFX", ArquivoPFX()));
    // A missing key, or text that does not decode, leaves the current data in place.
    if (AIni.ValueExists("DFe", "DadosPFX")) {
        std::string dados;
        if (TentarDecodificarBase64(Trim(AIni.ReadString("DFe", "DadosPFX", "")), dados)) SetDadosPFX(dados);
    }
    // The key is tested first, because the current password passed as a default would go through
    // DecifrarSenhaIni although it is plain text.
    if (AIni.ValueExists("DFe", "Senha"))
        SetSenha(FPConfiguracoes.DecifrarSenhaIni(AIni.ReadString("DFe", "Senha", ""), FPConfiguracoes.ChaveCryptINI));
    SetNumeroSerie(AIni.ReadString("DFe", "NumeroSerie", NumeroSerie()));
    VerificarValidade = AIni.ReadBool("DFe", "VerificarValidade", VerificarValidade);
}
