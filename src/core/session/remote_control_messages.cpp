/*
 * Builds the fixed Japanese notices about paste keys, typed text and the clipboard that go through
 * the desktop's remote-control portal; each function returns a new string and keeps no state.
 */
#include "session/remote_control_messages.h"

namespace rinkabo {

std::u16string RemoteControlNotYetMessage() {
    return u"リモート操作がまだ許可されていないため、貼り付けのキーと文字の入力は送られません"
           u"でした。デスクトップの確認画面でリモート操作を許可してください。";
}

std::u16string RemoteControlRefusedMessage(bool clipboardToo) {
    std::u16string text =
        u"リモート操作が許可されなかったため、貼り付けのキーと文字の入力は送られません。";
    // With the clipboard lost too, the Ctrl+V advice is left out.
    if (clipboardToo) {
        text += u"クリップボードにも入れられません。";
    } else {
        text += u"行はクリップボードに入るので、Ctrl+V を自分で押して貼り付けることはできます。";
    }
    text +=
        u"使うには Rinkabo を終了して起動し直し、デスクトップがリモート操作について尋ねたら"
        u"許可してください。";
    return text;
}

std::u16string RemoteControlFailedMessage(const std::u16string& detail) {
    return u"デスクトップのリモート操作を使えません（" + detail +
           u"）。貼り付けのキーと文字の入力は送られません。";
}

std::u16string PastedInsteadOfTypedMessage() {
    return u"キーボードの配列で入力できない文字があったため、その部分はクリップボードから"
           u"貼り付けました。";
}

}  // namespace rinkabo
