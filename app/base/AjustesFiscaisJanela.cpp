/*
 * Copies the certificate, the authorities and the chosen security libraries from a settings
 * snapshot into another component's configuration.
 */
#include "app/base/AjustesFiscaisJanela.h"

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

void AplicarCertificadoEBibliotecas(const TAjustesFiscaisJanela& Ajustes, TConfiguracoes& Conf, TDFeSSL& SSL) {
    TCertificadosConf& certificados = Conf.Certificados();
    certificados.SetArquivoPFX(Ajustes.ArquivoPFX);
    certificados.SetSenha(Ajustes.Senha);
    certificados.SetNumeroSerie(Ajustes.NumeroSerie);
    SSL.DescarregarCertificado();
    Conf.WebServices().SetArquivosCA(Ajustes.ArquivosCA);
    TGeralConf& geral = Conf.Geral();
    // A position of -1 leaves the component's current library alone. Other positions are cast
    // directly, so the list order must match the enum.
    if (Ajustes.SSLLib >= 0) geral.SetSSLLib(static_cast<TSSLLib>(Ajustes.SSLLib));
    if (Ajustes.CryptLib >= 0) geral.SetSSLCryptLib(static_cast<TSSLCryptLib>(Ajustes.CryptLib));
    if (Ajustes.HttpLib >= 0) geral.SetSSLHttpLib(static_cast<TSSLHttpLib>(Ajustes.HttpLib));
    if (Ajustes.XmlSignLib >= 0) geral.SetSSLXmlSignLib(static_cast<TSSLXmlSignLib>(Ajustes.XmlSignLib));
}
