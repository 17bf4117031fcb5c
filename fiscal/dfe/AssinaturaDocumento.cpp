/*
 * Writes the signature block with its own generator and copies the finished text into the
 * document's, unless the option and the block's values rule it out.
 */
#include "fiscal/dfe/AssinaturaDocumento.h"

void AnexarAssinatura(TGerador& Gerador, TSignature& Assinatura, TpcnTagAssinatura Opcao, const std::string& URI) {
    if (!DeveGerarAssinatura(Opcao, Assinatura.DigestValue, Assinatura.SignatureValue, Assinatura.X509Certificate))
        return;
    Assinatura.URI = URI;
    Assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    Assinatura.GerarXML();
    Gerador.wTexto(Assinatura.Gerador.ArquivoFormatoXML);
}
